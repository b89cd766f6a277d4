// Implemented: the one application object and be_app, Run and Quit over Qt's event loop, the
// hooks ArgvReceived, ReadyToRun, AboutRequested, SaveRequested and QuitRequested, the list of
// windows.
#include "platform/app/BApplication.h"

#include <cassert>
#include <vector>

#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/qt/ApplicationPrivate.h"

// Ties the application object to Qt's event loop through fPrivate, which keeps the signature and
// the window list and does the running and quitting. Messages for the application reach
// DispatchMessage, which turns four of them into hook calls and leaves the rest to BLooper. be_app
// is set once construction has succeeded and cleared during destruction.
BApplication* be_app = nullptr;

namespace {

// ArgvReceived with the strings of "argv", which live as long as the message.
void DispatchArguments(BApplication* application, const BMessage* message)
{
	std::vector<char*> argv;
	const char* argument = nullptr;
	// The next index is the number of strings found so far, so the loop ends at the first missing
	// item.
	while (message->FindString("argv", static_cast<int32>(argv.size()), &argument) == B_OK)
		argv.push_back(const_cast<char*>(argument));
	const int32 argc = static_cast<int32>(argv.size());
	// The closing null follows the C convention for argv and is not counted in argc.
	argv.push_back(nullptr);
	application->ArgvReceived(argc, argv.data());
}

} // namespace

BApplication::BApplication(const char* signature, int argc, char** argv)
{
	assert(be_app == nullptr && "only one BApplication may exist at a time");
	fPrivate = std::make_unique<ApplicationPrivate>(this, signature, argc, argv);
	be_app = this;
}

BApplication::~BApplication()
{
	// The windows go first, while be_app and fPrivate still answer calls made from their
	// destructors.
	fPrivate->DeleteWindows();
	be_app = nullptr;
	fPrivate.reset();
}

const char* BApplication::Signature() const
{
	return fPrivate->Signature().c_str();
}

void BApplication::Run()
{
	fPrivate->Run();
}

void BApplication::Quit()
{
	fPrivate->Quit();
}

bool BApplication::QuitRequested()
{
	// Iterates over a copy, so that a hook that opens a window cannot invalidate the loop.
	const std::vector<BWindow*> windows = fPrivate->Windows();
	for (BWindow* window : windows) {
		window->Lock();
		const bool agrees = window->QuitRequested();
		window->Unlock();
		// The first refusal settles it; later windows are not asked.
		if (!agrees)
			return false;
	}
	return true;
}

void BApplication::ReadyToRun()
{
}

void BApplication::AboutRequested()
{
}

void BApplication::ArgvReceived(int32, char**)
{
}

void BApplication::DisplayConnectionLost()
{
}

void BApplication::SaveRequested()
{
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler == nullptr || handler == this) {
		switch (message->what) {
		case B_ABOUT_REQUESTED:
			AboutRequested();
			return;
		case B_ARGV_RECEIVED:
			DispatchArguments(this, message);
			return;
		case B_SAVE_REQUESTED:
			SaveRequested();
			return;
		case B_READY_TO_RUN:
			ReadyToRun();
			return;
		}
	}
	BLooper::DispatchMessage(message, handler);
}

int32 BApplication::CountWindows() const
{
	return static_cast<int32>(fPrivate->Windows().size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
	const std::vector<BWindow*>& windows = fPrivate->Windows();
	if (index < 0 || index >= static_cast<int32>(windows.size()))
		return nullptr;
	return windows[index];
}
