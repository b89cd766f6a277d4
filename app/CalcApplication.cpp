// CalcApplication: the settings file "Numilo_settings" in the user's settings directory holds
// the deep archive of the main window ("window") and the version ("vers" = 200).
#include "app/CalcApplication.h"

#include <cstdio>
#include <string>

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
#include "platform/storage/SetAside.h"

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

// The settings file's path, or false without a settings directory.
bool FindPrefsPath(BPath* path)
{
	return find_directory(B_USER_SETTINGS_DIRECTORY, path) == B_OK &&
	       path->Append(PREFS_FILE_NAME) == B_OK;
}

// The one line that names the copy a settings file was kept as, and why.
void ReportSetAside(const std::string& copy, const std::string& reason)
{
	fprintf(stderr, "%s set aside as %s: %s.\n", PREFS_FILE_NAME, copy.c_str(), reason.c_str());
}

// Guards the settings file while it loads; starts that ended while loading it leave it set
// aside, said in one line. Null without a settings directory.
std::unique_ptr<LoadGuard> GuardPrefsFile()
{
	BPath path;
	if (!FindPrefsPath(&path))
		return nullptr;
	auto guard = std::make_unique<LoadGuard>(path.Path());
	if (guard->MovedAside())
		ReportSetAside(guard->CopyPath(),
		               std::to_string(LoadGuard::kInterruptedLoadsTolerated + 1) +
		                   " starts in a row ended while loading it");
	return guard;
}

// A settings file that holds something but was not used is kept beside it before anything
// can be stored in its place: under its version when another version wrote it, so that
// version can take it back, else as damaged.
void SetPrefsAside(int32 version)
{
	BPath path;
	if (!FindPrefsPath(&path))
		return;
	if (version != kPrefsVersion) {
		const std::string copy = SetAside::AsVersion(path.Path(), version);
		if (!copy.empty())
			ReportSetAside(copy, "it is of version " + std::to_string(version));
		return;
	}
	const std::string copy = SetAside::AsDamaged(path.Path());
	if (!copy.empty())
		ReportSetAside(copy, "it cannot be used");
}

BRect CenteredFrame()
{
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	const float x = ((screen.right - screen.left + 1) - DEFAULT_WIDTH) * 0.5f;
	const float y = ((screen.bottom - screen.top + 1) - DEFAULT_HEIGHT) * 0.5f;
	return BRect(x, y, x + DEFAULT_WIDTH, y + DEFAULT_HEIGHT);
}

// A window smaller than any a person makes by hand (a zero or denormal frame) would show no
// calculator at every start: it gets the default frame.
void KeepShowable(CalcWindow* window)
{
	const BRect frame = window->Frame();
	if (frame.Width() >= MIN_WINDOW_SIDE && frame.Height() >= MIN_WINDOW_SIDE)
		return;
	const BRect centred = CenteredFrame();
	window->MoveTo(centred.LeftTop());
	window->ResizeTo(centred.Width(), centred.Height());
}

// Reads the settings message and rebuilds the window from it; null after the reason is
// reported. version is the file's when it names one.
std::unique_ptr<CalcWindow> RestoreWindow(BFile* file, int32* version)
{
	BMessage prefs;
	if (prefs.Unflatten(file) != B_OK)
		return nullptr;
	if (prefs.FindInt32("vers", version) != B_OK) {
		ReportError("ERROR: No preferences version! bad....\n");
		return nullptr;
	}
	if (*version < kPrefsVersion) {
		ReportError("Preferences too old!\n");
		return nullptr;
	}
	if (*version > kPrefsVersion) {
		ReportError("Preferences too new!\n");
		return nullptr;
	}

	BMessage windowArchive;
	prefs.FindMessage("window", &windowArchive);
	prefs.MakeEmpty();
	if (!validate_instantiation(&windowArchive, "CalcWindow")) {
		ReportError("Failed validate_instantiation().\n");
		return nullptr;
	}
	std::unique_ptr<CalcWindow> window(
	    static_cast<CalcWindow*>(CalcWindow::Instantiate(&windowArchive)));
	if (window == nullptr) {
		ReportError("Bad perferences data.\n");
		return nullptr;
	}
	// A window holds the calculator or is refused, so a view of another class never stands in
	// for it.
	if (window->CountChildren() <= 0 || window->View() == nullptr) {
		ReportError("Bad CalcWindow perferences data.\n");
		return nullptr;
	}
	return window;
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

// Loading ends with the restored window's first frame: starts that end before it count against
// the settings file (LoadGuard.h).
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
	int32 version = kPrefsVersion;
	std::unique_ptr<CalcWindow> window = RestoreWindow(file.get(), &version);
	// A file that cannot even be opened is protected: nothing replaces it, and it stays.
	const bool opened = file->InitCheck() == B_OK;
	file.reset();
	if (window == nullptr) {
		if (opened)
			SetPrefsAside(version);
		return false;
	}
	KeepShowable(window.get());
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
