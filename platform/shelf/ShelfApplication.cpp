// Implemented: the shelf window over the main screen, restored from and stored to the shelf
// file, which a start that ended while loading it leaves moved aside.
#include "platform/shelf/ShelfApplication.h"

#include <cstdio>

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

// Guards the shelf file while it loads; a start that ended while loading it leaves it moved
// aside, said in one line. Null without a settings directory.
std::unique_ptr<LoadGuard> GuardShelfFile()
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path) != B_OK ||
	    path.Append(ShelfFile::kFileName) != B_OK)
		return nullptr;
	auto guard = std::make_unique<LoadGuard>(path.Path());
	if (guard->MovedAside())
		fprintf(stderr, "numilo-shelf: %s moved aside to %s.bad: the last start ended while "
		                "loading it\n",
		        ShelfFile::kFileName, ShelfFile::kFileName);
	return guard;
}

} // namespace

ShelfApplication::ShelfApplication(int argc, char** argv)
    : BApplication(kShelfSignature, argc, argv), fLoadGuard(GuardShelfFile())
{
	fWindow = new ShelfWindow(BScreen(B_MAIN_SCREEN_ID).Frame());
	BMessage stored;
	if (ShelfFile::Read(&stored)) {
		fWindow->Lock();
		fWindow->Shelf()->RestoreReplicants(stored);
		fWindow->Unlock();
	}
	fWindow->ShowBehind();
}

ShelfApplication::~ShelfApplication()
{
	Store();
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
