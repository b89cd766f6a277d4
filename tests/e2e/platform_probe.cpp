// A small program on the platform layer for the end-to-end tests: one window with a drawn view,
// driven by commands on standard input, one reply line each on standard output.
//   copy TEXT   puts TEXT on be_clipboard               -> "copied"
//   paste       reads be_clipboard's text               -> "pasted TEXT" or "pasted-nothing"
//   pastecolor  reads be_clipboard's colour             -> "color R G B A" or "color-nothing"
//   beep        beep()                                  -> "beeped"
//   modifiers   modifiers()                             -> "modifiers HEX"
//   locks HEX   set_keyboard_locks(HEX)                 -> "modifiers HEX" (after the change),
//                                                          or "locks-unsupported"
//   numlock     Num Lock on, Caps and Scroll Lock kept  -> the same as locks
//   sound PATH  play_sound, waiting for its end         -> "sound STATUS"
//   save PATH   writes the view's backing image as PNG  -> "saved"
//   quit        asks the application to quit
// Once running it prints "ready WINDOW-ID"; "quit-requested" when QuitRequested is asked, and
// "run-ended" when Run has returned.
#include "platform/app/BApplication.h"
#include "platform/app/BClipboard.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/KeyboardLocks.h"
#include "platform/media/PlaySound.h"
#include "platform/qt/QtAccess.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/entry_ref.h"

#include <QWidget>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr uint32 kCommand = four_char_code("cmnd");

void Say(const std::string& line)
{
	std::printf("%s\n", line.c_str());
	std::fflush(stdout);
}

// Known shapes: the frame's both edges, filled rectangles and a few lines.
class ProbeView : public BView {
public:
	explicit ProbeView(BRect frame) : BView(frame, "probeView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
	{
		SetViewColor(B_TRANSPARENT_32_BIT);
	}

	void Draw(BRect) override
	{
		SetHighColor(51, 102, 152);
		FillRect(Bounds());
		SetHighColor(255, 255, 255);
		FillRect(BRect(10, 10, 69, 39));
		SetHighColor(200, 30, 40);
		FillRect(BRect(100, 50, 139, 89));
		BeginLineArray(3);
		AddLine(BPoint(0, 140), BPoint(220, 140), make_color(0, 0, 0));
		AddLine(BPoint(220, 0), BPoint(220, 140), make_color(0, 0, 0));
		AddLine(BPoint(20, 100), BPoint(80, 130), make_color(255, 255, 0));
		EndLineArray();
	}
};

std::string Hex(uint32 value)
{
	char text[16];
	std::snprintf(text, sizeof(text), "%x", value);
	return text;
}

std::string SetLocks(uint32 locks)
{
	if (set_keyboard_locks(locks) != B_OK)
		return "locks-unsupported";
	return "modifiers " + Hex(modifiers());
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

class ProbeApplication : public BApplication {
public:
	ProbeApplication() : BApplication("application/x-vnd.numilo-platform-probe")
	{
		fWindow = new BWindow(BRect(100, 100, 320, 240), "platform probe", B_TITLED_WINDOW, 0);
		fView = new ProbeView(fWindow->Bounds());
		fWindow->AddChild(fView);
		fWindow->Show();
	}

	void ReadyToRun() override
	{
		fWindow->Lock();
		const WId id = QtAccess::Widget(fWindow)->winId();
		fWindow->Unlock();
		Say("ready " + std::to_string(id));
		std::thread(ReadCommands).detach();
	}

	bool QuitRequested() override
	{
		Say("quit-requested");
		return BApplication::QuitRequested();
	}

	void MessageReceived(BMessage* message) override
	{
		const char* line = nullptr;
		if (message->what == kCommand && message->FindString("line", &line) == B_OK)
			Say(Execute(line));
		else
			BApplication::MessageReceived(message);
	}

private:
	// Runs on a thread of its own: each line becomes a message to the application.
	static void ReadCommands()
	{
		std::string line;
		while (std::getline(std::cin, line)) {
			BMessage command(kCommand);
			command.AddString("line", line.c_str());
			be_app->PostMessage(&command);
			if (line == "quit")
				return;
		}
		be_app->PostMessage(B_QUIT_REQUESTED);
	}

	std::string Execute(const std::string& line)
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
		if (command == "beep") {
			beep();
			return "beeped";
		}
		if (command == "modifiers")
			return "modifiers " + Hex(modifiers());
		if (command == "locks")
			return SetLocks(std::stoul(argument, nullptr, 16));
		if (command == "numlock")
			return SetLocks((modifiers() & (B_CAPS_LOCK | B_SCROLL_LOCK)) | B_NUM_LOCK);
		if (command == "sound")
			return PlaySound(argument);
		if (command == "save")
			return Save(argument);
		if (command == "quit") {
			PostMessage(B_QUIT_REQUESTED);
			return "quitting";
		}
		return "unknown " + command;
	}

	std::string Save(const std::string& path)
	{
		fWindow->Lock();
		const bool saved = QtAccess::BackingImage(fView).save(QString::fromStdString(path), "PNG");
		fWindow->Unlock();
		return saved ? "saved" : "not-saved";
	}

	BWindow* fWindow;
	ProbeView* fView;
};

} // namespace

int main()
{
	auto application = std::make_unique<ProbeApplication>();
	application->Run();
	Say("run-ended");
	application.reset();
	return 0;
}
