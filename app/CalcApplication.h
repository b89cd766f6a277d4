// CalcApplication: restores the main window from the settings file, or builds a default one
// centred on the main screen, and stores the window back into the file when it is destroyed.
// A file it cannot use is set aside (SetAside.h), and so is one that two starts in a row
// ended while loading.
#pragma once

#include <memory>

#include "platform/app/BApplication.h"

class BAtomicFile;
class BFile;
class CalcWindow;
class LoadGuard;

class CalcApplication : public BApplication {
public:
	// argc and argv go to the toolkit, which takes its own options; the rest are reported.
	CalcApplication(const char* calcDesc, const char* signature, const char* title, int argc = 0,
	                char** argv = nullptr);
	~CalcApplication() override;

	bool QuitRequested() override;
	void ReadyToRun() override;
	void AboutRequested() override;
	void ArgvReceived(int32 argc, char** argv) override;
	// A session manager's save stores the settings as the end of the program does.
	void SaveRequested() override;
	void DisplayConnectionLost() override;

	// True when the window was restored from the settings file; it is then in fCalcWindow,
	// not yet shown.
	bool LoadPrefs();
	// Writes the settings file from the main window; failures are reported, not returned.
	void StorePrefs();
	// The settings file opened for reading (create false), or a replacement for it that takes
	// its place only when committed (create true); null after the reason is reported.
	std::unique_ptr<BFile> FindPrefsFile();
	std::unique_ptr<BAtomicFile> CreatePrefsFile();

	CalcWindow* MainWindow() const { return fCalcWindow; }

private:
	CalcWindow* fCalcWindow;
	// Held from before the settings are read until the window has been drawn once.
	std::unique_ptr<LoadGuard> fLoadGuard;
};
