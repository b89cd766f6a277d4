// A small program on the platform layer for the end-to-end tests: one window with a drawn view,
// driven by commands on standard input, one reply line each on standard output.
//   copy TEXT   puts TEXT on be_clipboard               -> "copied"
//   paste       reads be_clipboard's text               -> "pasted TEXT" or "pasted-nothing"
//   pastecolor  reads be_clipboard's colour             -> "color R G B A" or "color-nothing"
//   locks HEX   set_keyboard_locks(HEX)                 -> "modifiers HEX" (after the change)
//   numlock     Num Lock on, Caps and Scroll Lock kept  -> "modifiers HEX"
//   sound PATH  play_sound, waiting for its end         -> "sound STATUS"
//   save PATH   writes the view's backing image as PNG  -> "saved"
//   quit        ends the program
// At its first paint it prints "ready WINDOW-ID".
#include "platform/app/BClipboard.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/KeyboardLocks.h"
#include "platform/media/PlaySound.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/entry_ref.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

// A view whose backing image holds a few known shapes.
class ProbeView : public QWidget {
public:
	ProbeView() : fImage(221, 141, QImage::Format_RGB32)
	{
		setFixedSize(fImage.size());
		setWindowTitle(QStringLiteral("platform probe"));
		DrawShapes();
	}

	const QImage& Image() const { return fImage; }

protected:
	void paintEvent(QPaintEvent*) override
	{
		QPainter(this).drawImage(0, 0, fImage);
		if (!fShown) {
			fShown = true;
			std::printf("ready %llu\n", static_cast<unsigned long long>(winId()));
			std::fflush(stdout);
		}
	}

private:
	void DrawShapes()
	{
		QPainter painter(&fImage);
		painter.fillRect(fImage.rect(), QColor(51, 102, 152));
		painter.fillRect(QRect(10, 10, 60, 30), QColor(255, 255, 255));
		painter.fillRect(QRect(100, 50, 40, 40), QColor(200, 30, 40));
		painter.setPen(QColor(0, 0, 0));
		painter.drawLine(0, 140, 220, 140);
		painter.drawLine(220, 0, 220, 140);
	}

	QImage fImage;
	bool fShown = false;
};

std::string Hex(uint32 value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "%x", value);
	return text;
}

std::string Copy(const std::string& text)
{
	if (!be_clipboard->Lock())
		return "lock-failed";
	be_clipboard->Clear();
	BMessage* data = be_clipboard->Data();
	data->what = B_MIME_DATA;
	data->AddData("text/plain", B_MIME_TYPE, text.data(), text.size());
	be_clipboard->Commit();
	be_clipboard->Unlock();
	return "copied";
}

std::string Paste()
{
	if (!be_clipboard->Lock())
		return "lock-failed";
	const void* bytes = nullptr;
	ssize_t size = 0;
	std::string reply = "pasted-nothing";
	if (be_clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &bytes, &size) == B_OK)
		reply = "pasted " + std::string(static_cast<const char*>(bytes), size);
	be_clipboard->Unlock();
	return reply;
}

std::string PasteColor()
{
	if (!be_clipboard->Lock())
		return "lock-failed";
	const void* bytes = nullptr;
	ssize_t size = 0;
	std::string reply = "color-nothing";
	if (be_clipboard->Data()->FindData("RGBColor", B_RGB_COLOR_TYPE, &bytes, &size) == B_OK &&
	    size == sizeof(rgb_color)) {
		const auto* color = static_cast<const rgb_color*>(bytes);
		reply = "color " + std::to_string(color->red) + " " + std::to_string(color->green) + " " +
		        std::to_string(color->blue) + " " + std::to_string(color->alpha);
	}
	be_clipboard->Unlock();
	return reply;
}

std::string PlaySound(const std::string& path)
{
	entry_ref ref;
	BEntry(path.c_str()).GetRef(&ref);
	return "sound " + std::to_string(play_sound(&ref, true, false, false));
}

std::string Run(const std::string& line, const ProbeView& view)
{
	const size_t space = line.find(' ');
	const std::string command = line.substr(0, space);
	const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
	if (command == "copy")
		return Copy(argument);
	if (command == "paste")
		return Paste();
	if (command == "pastecolor")
		return PasteColor();
	if (command == "locks") {
		set_keyboard_locks(std::stoul(argument, nullptr, 16));
		return "modifiers " + Hex(modifiers());
	}
	if (command == "numlock") {
		set_keyboard_locks((modifiers() & (B_CAPS_LOCK | B_SCROLL_LOCK)) | B_NUM_LOCK);
		return "modifiers " + Hex(modifiers());
	}
	if (command == "sound")
		return PlaySound(argument);
	if (command == "save")
		return view.Image().save(QString::fromStdString(argument), "PNG") ? "saved" : "not-saved";
	if (command == "quit") {
		QApplication::quit();
		return "quitting";
	}
	return "unknown " + command;
}

} // namespace

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	ProbeView view;
	view.show();
	QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
	std::string pending;
	QObject::connect(&input, &QSocketNotifier::activated, [&] {
		char buffer[4096];
		const ssize_t count = read(STDIN_FILENO, buffer, sizeof(buffer));
		if (count <= 0) {
			input.setEnabled(false);
			QApplication::quit();
			return;
		}
		pending.append(buffer, count);
		for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
			std::printf("%s\n", Run(pending.substr(0, end), view).c_str());
			std::fflush(stdout);
			pending.erase(0, end + 1);
		}
	});
	return application.exec();
}
