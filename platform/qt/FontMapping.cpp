// Implemented: BFont to QFont (the application font's family, sans-serif hint, bold or regular
// weight) at the reference size, and the scale to the font's own size.
#include "platform/qt/FontMapping.h"

#include <QGuiApplication>

#include "platform/interface/BFont.h"

QFont ReferenceQFont(const BFont& font)
{
	QFont qfont = QGuiApplication::font();
	qfont.setStyleHint(QFont::SansSerif);
	qfont.setWeight(font.Face() & B_BOLD_FACE ? QFont::Bold : QFont::Normal);
	qfont.setPixelSize(kReferencePixelSize);
	return qfont;
}

qreal ReferenceScale(const BFont& font)
{
	return font.Size() > 0 ? font.Size() / kReferencePixelSize : 0;
}
