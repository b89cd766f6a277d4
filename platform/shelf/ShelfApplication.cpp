// Implemented: the shelf window over the main screen, restored from the shelf file (set aside
// when it is not used whole, or starts ended while loading it) and stored to it shortly after
// each change and at the end.
#include "platform/shelf/ShelfApplication.h"

#include <QTimer>

#include <cstdio>
#include <string>

#include "platform/app/BMessage.h"
#include "platform/interface/BScreen.h"
#include "platform/shelf/ShelfCommandLine.h"
#include "platform/shelf/ShelfFile.h"
#include "platform/shelf/ShelfView.h"
#include "platform/shelf/ShelfWindow.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/LoadGuard.h"

namespace {

// How long after a change the shelf is stored: changes that come together (the moves of one
// drag) are stored together, and a kill loses less than a second.
constexpr int kStoreDelayMilliseconds = 300;

// Guards the shelf file while it loads; starts that ended while loading it leave it set aside,
// said in one line. Null without a settings directory.
std::unique_ptr<LoadGuard> GuardShelfFile()
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path) != B_OK ||
	    path.Append(ShelfFile::kFileName) != B_OK)
		return nullptr;
	auto guard = std::make_unique<LoadGuard>(path.Path());
	if (guard->MovedAside())
		fprintf(stderr,
		        "numilo-shelf: the shelf file is kept as %s: %d starts in a row ended "
		        "while loading it\n",
		        guard->CopyPath().c_str(), LoadGuard::kInterruptedLoadsTolerated + 1);
	return guard;
}

} // namespace

ShelfApplication::ShelfApplication(int argc, char** argv)
    : BApplication(kShelfSignature, argc, argv), fStoreTimer(std::make_unique<QTimer>()),
      fLoadGuard(GuardShelfFile())
{
	fWindow = new ShelfWindow(BScreen(B_MAIN_SCREEN_ID).Frame());
	Restore();
	fStoreTimer->setSingleShot(true);
	fStoreTimer->setInterval(kStoreDelayMilliseconds);
	QObject::connect(fStoreTimer.get(), &QTimer::timeout, [this] { Store(); });
	fWindow->Shelf()->SetReplicantsChanged([this] { StoreSoon(); });
	fWindow->ShowBehind();
}

ShelfApplication::~ShelfApplication()
{
	fStoreTimer->stop();
	fWindow->Shelf()->SetReplicantsChanged(nullptr);
	Store();
}

// A file whose replicants did not all come back (refused, not waiting for their add-on) is
// kept as it is: the shelf stored from now on holds only those that came back.
void ShelfApplication::Restore()
{
	BMessage stored;
	if (!ShelfFile::Read(&stored))
		return;
	fWindow->Lock();
	ShelfView* shelf = fWindow->Shelf();
	const int32 kept = shelf->RestoreReplicants(stored) + shelf->CountAwaitingAddOn();
	fWindow->Unlock();
	type_code type = 0;
	int32 count = 0;
	if (stored.GetInfo("replicant", &type, &count) == B_OK && kept < count)
		ShelfFile::SetAsideRefused();
}

void ShelfApplication::StoreSoon()
{
	if (!fStoreTimer->isActive())
		fStoreTimer->start();
}

// Loading ends with the shelf's first frame, its replicants drawn.
void ShelfApplication::ReadyToRun()
{
	fWindow->UpdateIfNeeded();
	fLoadGuard.reset();
}

void ShelfApplication::ArgvReceived(int32 argc, char** argv)
{
	ReportUnknownShelfArguments(argc, argv);
}

void ShelfApplication::DisplayConnectionLost()
{
	Store();
}

void ShelfApplication::Store()
{
	BMessage shelf;
	fWindow->Lock();
	const status_t status = fWindow->Shelf()->ArchiveReplicants(&shelf);
	fWindow->Unlock();
	if (status == B_OK)
		ShelfFile::Write(&shelf);
	else
		fprintf(stderr, "numilo-shelf: the replicants could not be archived; the shelf file is "
		                "kept as it was\n");
}

bool ShelfApplication::QuitRequested()
{
	return true;
}
