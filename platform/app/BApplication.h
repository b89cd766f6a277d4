// BApplication: the program's application object, the looper that runs Qt's event loop and
// that every window belongs to. Exactly one exists at a time; be_app points at it.
#pragma once

#include <memory>

#include "platform/app/BLooper.h"

class ApplicationPrivate;
class BWindow;

// Construct it before any window or view; it sets up Qt, which takes the toolkit's options
// (-display, -platform, ...) from the arguments given; the rest reach ArgvReceived. With no
// display to open, it says so in one line and ends the process with status 1. It quits when it
// grants a
// B_QUIT_REQUESTED, whoever sent it: a window, SIGTERM, SIGINT or SIGHUP (through a self-pipe)
// or the desktop session ending; a session manager's save short of the end (a checkpoint, or
// the save before a logout) calls SaveRequested and the program runs on. Destroying it destroys
// the windows that are left, the newest first. Should the connection to the display break while
// Run runs (the X server ended or crashed), nothing can be drawn and Run cannot return:
// DisplayConnectionLost is called and the process then ends at once with status 0, without
// returning from Run.
class BApplication : public BLooper {
public:
	explicit BApplication(const char* signature, int argc = 0, char** argv = nullptr);
	~BApplication() override;

	const char* Signature() const;

	// Once the loop runs, calls ArgvReceived when arguments are left after the toolkit's, then
	// ReadyToRun; loops until Quit.
	virtual void Run();
	// Ends the loop; safe from any thread.
	void Quit() override;
	// The default asks every window and agrees when all of them agree.
	bool QuitRequested() override;
	virtual void ReadyToRun();
	virtual void AboutRequested();
	// The arguments that the toolkit did not take, argv[0] (the program) first.
	virtual void ArgvReceived(int32 argc, char** argv);
	// The session manager asks the program to store its state now; it keeps running.
	virtual void SaveRequested();
	// The last call of a run whose display has gone: the application stores here what it would
	// store when destroyed. The windows still exist; the base does nothing.
	virtual void DisplayConnectionLost();

	// Adds B_ABOUT_REQUESTED (AboutRequested), B_ARGV_RECEIVED (ArgvReceived, from "argv"),
	// B_SAVE_REQUESTED (SaveRequested) and B_READY_TO_RUN (ReadyToRun) to the looper's routing.
	void DispatchMessage(BMessage* message, BHandler* handler) override;

	int32 CountWindows() const;
	BWindow* WindowAt(int32 index) const;

private:
	friend class BWindow;

	std::unique_ptr<ApplicationPrivate> fPrivate;
};

extern BApplication* be_app;
