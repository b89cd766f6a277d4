// Implemented: the shelf window over the main screen, restored from and stored to the shelf
// file.
#include "platform/shelf/ShelfApplication.h"

#include <cstdio>

#include "platform/app/BMessage.h"
#include "platform/interface/BScreen.h"
#include "platform/shelf/ShelfFile.h"
#include "platform/shelf/ShelfView.h"
#include "platform/shelf/ShelfWindow.h"

ShelfApplication::ShelfApplication(int argc, char** argv) : BApplication(kShelfSignature, argc, argv)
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
