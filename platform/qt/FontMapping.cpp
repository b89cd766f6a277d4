// Implemented: BFont to QFont (the application font's family, sans-serif hint, bold or regular
// weight) at the reference size, and the scale to the font's own size.
#include "platform/qt/FontMapping.h"

#include <QGuiApplication>

#include "platform/interface/BFont.h"

namespace {

// A reference font and the application font it was made from.
struct MadeFont {
	QFont application;
	QFont reference;
	bool made = false;
};

} // namespace

// Made once for each weight and thread, and made again when the application font changes: a
// QFont made anew looks its font engine up again at its first use, which every text drawn or
// measured paid.
QFont ReferenceQFont(const BFont& font)
{
	thread_local MadeFont made[2];
	const bool bold = font.Face() & B_BOLD_FACE;
	MadeFont& kept = made[bold ? 1 : 0];
	const QFont application = QGuiApplication::font();
	if (!kept.made || kept.application != application) {
		kept.application = application;
		kept.reference = application;
		kept.reference.setStyleHint(QFont::SansSerif);
		kept.reference.setWeight(bold ? QFont::Bold : QFont::Normal);
		kept.reference.setPixelSize(kReferencePixelSize);
		kept.made = true;
	}
	return kept.reference;
}

qreal ReferenceScale(const BFont& font)
{
	return font.Size() > 0 ? font.Size() / kReferencePixelSize : 0;
}
