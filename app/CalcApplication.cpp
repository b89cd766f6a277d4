// CalcApplication: the settings file "Numilo_settings" in the user's settings directory holds
// the deep archive of the main window ("window") and the version ("vers" = 200).
#include "app/CalcApplication.h"

#include <cstdio>

#include "app/AboutWindow.h"
#include "app/CalcWindow.h"
#include "app/CommandLine.h"
#include "app/Numilo.h"
#include "view/CalcOptionsWindow.h"
#include "platform/app/BArchivable.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BScreen.h"
#include "platform/storage/BAtomicFile.h"
#include "platform/storage/BDirectory.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BPath.h"
#include "platform/storage/FindDirectory.h"
#include "platform/storage/LoadGuard.h"

namespace {

constexpr int32 kPrefsVersion = 200;

void ReportError(const char* text)
{
	fputs(text, stderr);
}

// The settings directory, or false after reporting that there is none. Writing creates it
// when missing, as on a fresh account without ~/.config.
bool FindPrefsDirectory(BDirectory* directory, bool create)
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, create) != B_OK) {
		ReportError("ERROR: could not find user settings directory!\n");
		return false;
	}
	directory->SetTo(path.Path());
	return true;
}

// Guards the settings file while it loads; a start that ended while loading it leaves it moved
// aside, said in one line. Null without a settings directory.
std::unique_ptr<LoadGuard> GuardPrefsFile()
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path) != B_OK ||
	    path.Append(PREFS_FILE_NAME) != B_OK)
		return nullptr;
	auto guard = std::make_unique<LoadGuard>(path.Path());
	if (guard->MovedAside())
		fprintf(stderr, "%s moved aside to %s.bad: the last start ended while loading it.\n",
		        PREFS_FILE_NAME, PREFS_FILE_NAME);
	return guard;
}

BRect CenteredFrame()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	const float x = ((screen.right - screen.left + 1) - DEFAULT_WIDTH) * 0.5f;
	const float y = ((screen.bottom - screen.top + 1) - DEFAULT_HEIGHT) * 0.5f;
	return BRect(x, y, x + DEFAULT_WIDTH, y + DEFAULT_HEIGHT);
}

} // namespace

CalcApplication::CalcApplication(const char* calcDesc, const char* signature, const char* title,
                                 int argc, char** argv)
    : BApplication(signature, argc, argv), fCalcWindow(nullptr), fLoadGuard(GuardPrefsFile())
{
	if (!LoadPrefs()) {
		puts("No settings available: create as default.\n");
		fCalcWindow = new CalcWindow(CenteredFrame(), title, calcDesc);
	}
	fCalcWindow->Show();
	fCalcWindow->SetWorkspaces(B_CURRENT_WORKSPACE);
}

CalcApplication::~CalcApplication()
{
	StorePrefs();
}

bool CalcApplication::QuitRequested()
{
	return true;
}

// Loading ends with the restored window's first frame: a start that ends before it moves the
// settings file aside at the next start.
void CalcApplication::ReadyToRun()
{
	fCalcWindow->UpdateIfNeeded();
	fLoadGuard.reset();
}

// A window of its own, in front of the calculator's.
void CalcApplication::AboutRequested()
{
	auto* about = new AboutWindow();
	about->AddToSubset(fCalcWindow);
	about->Show();
}

void CalcApplication::ArgvReceived(int32 argc, char** argv)
{
	ReportUnknownArguments(argc, argv);
}

// The run ends without returning from Run: the settings are stored as at any end.
void CalcApplication::DisplayConnectionLost()
{
	StorePrefs();
}

void CalcApplication::SaveRequested()
{
	StorePrefs();
}

bool CalcApplication::LoadPrefs()
{
	std::unique_ptr<BFile> file = FindPrefsFile();
	if (file == nullptr) {
		puts("no preference file found.");
		return false;
	}
	BMessage prefs;
	if (prefs.Unflatten(file.get()) != B_OK)
		return false;

	int32 version;
	if (prefs.FindInt32("vers", &version) != B_OK) {
		ReportError("ERROR: No preferences version! bad....\n");
		return false;
	}
	if (version < kPrefsVersion) {
		ReportError("Preferences too old!\n");
		return false;
	}
	if (version > kPrefsVersion) {
		ReportError("Preferences too new!\n");
		return false;
	}

	BMessage windowArchive;
	prefs.FindMessage("window", &windowArchive);
	prefs.MakeEmpty();
	if (!validate_instantiation(&windowArchive, "CalcWindow")) {
		ReportError("Failed validate_instantiation().\n");
		return false;
	}
	std::unique_ptr<CalcWindow> window(
	    static_cast<CalcWindow*>(CalcWindow::Instantiate(&windowArchive)));
	if (window == nullptr) {
		ReportError("Bad perferences data.\n");
		return false;
	}
	// A window holds the calculator or is refused, so a view of another class never stands in
	// for it.
	if (window->CountChildren() <= 0 || window->View() == nullptr) {
		ReportError("Bad CalcWindow perferences data.\n");
		return false;
	}
	fCalcWindow = window.release();
	fCalcWindow->SetWorkspaces(B_CURRENT_WORKSPACE);
	puts("Loaded preferences.\n");
	return true;
}

// The new content goes to a temporary file that replaces the old one only once it is
// complete on disk, so a failed or interrupted write leaves the previous settings whole.
void CalcApplication::StorePrefs()
{
	// An options dialog still open holds what the user chose last; it closes only afterwards.
	CalcOptionsWindow::WriteBackOpenDialogs();
	BMessage windowArchive;
	fCalcWindow->Lock();
	status_t status = fCalcWindow->Archive(&windowArchive, true);
	fCalcWindow->Unlock();
	if (status != B_OK) {
		ReportError("bummer! error when we tried to archive\n");
		return;
	}

	BMessage prefs;
	prefs.AddMessage("window", &windowArchive);
	windowArchive.MakeEmpty();
	prefs.AddInt32("vers", kPrefsVersion);

	std::unique_ptr<BAtomicFile> file = CreatePrefsFile();
	if (file == nullptr) {
		ReportError("ERROR: could not store prefs.\n");
		return;
	}
	if (prefs.Flatten(file.get()) != B_OK || file->Commit() != B_OK)
		ReportError("bummer! error when we tried to flatten\n");
}

std::unique_ptr<BFile> CalcApplication::FindPrefsFile()
{
	BDirectory directory;
	if (!FindPrefsDirectory(&directory, false))
		return nullptr;
	BEntry entry;
	status_t status = directory.FindEntry(PREFS_FILE_NAME, &entry, false);
	if (status == B_ENTRY_NOT_FOUND) {
		ReportError("preferences file not found.\n");
		return nullptr;
	}
	if (status != B_OK) {
		ReportError("ERROR: file error!\n");
		return nullptr;
	}
	return std::make_unique<BFile>(&entry, B_READ_ONLY);
}

std::unique_ptr<BAtomicFile> CalcApplication::CreatePrefsFile()
{
	BDirectory directory;
	if (!FindPrefsDirectory(&directory, true))
		return nullptr;
	auto file = std::make_unique<BAtomicFile>(&directory, PREFS_FILE_NAME);
	if (file->InitCheck() != B_OK) {
		ReportError("ERROR: could create preferences file!\n");
		return nullptr;
	}
	return file;
}
