// ShelfApplication: the shelf program's application object; it brings the stored replicants
// back at start and stores them when it quits.
#pragma once

#include <memory>

#include "platform/app/BApplication.h"

class LoadGuard;
class QTimer;
class ShelfWindow;

inline constexpr const char* kShelfSignature = "application/x-vnd.numilo-shelf";

class ShelfApplication : public BApplication {
public:
	// Builds the shelf's window over the main screen with the replicants of the shelf file (an
	// empty shelf when there is none or it is damaged) and shows it. A file that is not used
	// whole is set aside (ShelfFile.h), and so is one that starts ended while loading
	// (LoadGuard.h). The shelf file is stored shortly after each change of the replicants.
	// argc and argv go to the toolkit, which takes its own options (-display, ...).
	ShelfApplication(int argc = 0, char** argv = nullptr);
	// Stores the replicants in the shelf file, replacing it whole.
	~ShelfApplication() override;

	// The shelf quits whenever asked: by its window, SIGTERM, SIGINT, SIGHUP or the session.
	bool QuitRequested() override;
	// Stores the replicants as the destructor does.
	void DisplayConnectionLost() override;
	// Loading ends here, once the shelf has been drawn.
	void ReadyToRun() override;
	// Names each argument that the toolkit left on standard error; they are ignored.
	void ArgvReceived(int32 argc, char** argv) override;

	ShelfWindow* Window() const { return fWindow; }

private:
	void Store();
	void Restore();
	void StoreSoon();

	ShelfWindow* fWindow;
	// Runs from the first change that is not stored yet until the store.
	std::unique_ptr<QTimer> fStoreTimer;
	// Held from before the shelf file is read until the shelf has been drawn once.
	std::unique_ptr<LoadGuard> fLoadGuard;
};
