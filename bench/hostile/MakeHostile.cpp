// make_hostile: writes the hostile settings and shelf files that bench/hostile/run times, each
// built from the calculator's own window archive: DIRECTORY/<name>.settings for the calculator,
// DIRECTORY/<name>.shelf for the shelf.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/CalcWindow.h"
#include "app/Numilo.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "tests/platform/HostileArchives.h"

namespace {

// Sized as in the reports of these faults: 60 MB of display text, 30,000 views.
const std::string sLongText(60'000'000, '7');
constexpr int32 kManyViews = 30000;
constexpr int32 kManyArchives = 50000;

// The buffer gets its size from FlattenedSize() before Flatten() fills it. A failed flatten
// returns before the stream is opened, so a file already at path keeps its contents.
bool Write(const std::string& path, const BMessage& message)
{
	std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
	if (message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())) != B_OK)
		return false;
	std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
	return true;
}

BMessage Settings(const BMessage& window)
{
	BMessage settings;
	settings.AddMessage("window", &window);
	settings.AddInt32("vers", 200);
	return settings;
}

// Each replicant is added under the same name, so they become successive items of one field in the
// vector's order; an empty vector gives a shelf with only "vers".
BMessage Shelf(const std::vector<BMessage>& replicants)
{
	BMessage shelf;
	for (const BMessage& replicant : replicants)
		shelf.AddMessage("replicant", &replicant);
	shelf.AddInt32("vers", 1);
	return shelf;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: make_hostile DIRECTORY\n");
		return 2;
	}
	const std::string directory = argv[1];
	// The application object has to exist before any window is constructed.
	BApplication application(sAppSig);
	auto* live = new CalcWindow(BRect(100, 100, 320, 240), sCalcName, sCalcDesc);
	BMessage window;
	// The window is locked while its state is read. The deep archive (true) also stores the child
	// views, which the "_views" lookup below depends on.
	live->Lock();
	const bool archived = live->Archive(&window, true) == B_OK;
	live->Unlock();
	BMessage view;
	if (!archived || window.FindMessage("_views", &view) != B_OK)
		return 1;

	// Every variant is changed on its own copy, so window and view stay as archived for the ones
	// built after it.
	BMessage longText = view;
	longText.ReplaceString("displayText", sLongText.c_str());
	BMessage replicant = view;
	replicant.what = B_ARCHIVED_OBJECT;

	BMessage manyViews = window;
	AddChildViews(&manyViews, kManyViews);
	BMessage hugeFrames = window;
	// BRect edges are inclusive, so this frame is 8192 by 8192 pixels, about 67 million.
	// AddMessage appends the four views after the calculator's own, whereas the ReplaceMessage
	// calls below put another view in its place.
	const BMessage huge = PlainViewArchive(BRect(0, 0, 8191, 8191));
	for (int i = 0; i < 4; i++)
		hugeFrames.AddMessage("_views", &huge);
	BMessage deep = window;
	const BMessage deepView = NestedIn(longText, 30);
	deep.ReplaceMessage("_views", &deepView);
	BMessage plain = window;
	const BMessage plainView = PlainViewArchive(BRect(0, 0, 220, 140));
	plain.ReplaceMessage("_views", &plainView);
	BMessage largest = window;
	largest.ReplaceMessage("_views", &longText);
	BMessage longKeypad = view;
	// The usual keypad description stays in front, so the long text only extends it.
	longKeypad.ReplaceString("calcDesc", (std::string(sCalcDesc) + " " + sLongText).c_str());
	BMessage largestKeypad = window;
	largestKeypad.ReplaceMessage("_views", &longKeypad);

	BMessage manyReplicantViews = replicant;
	AddChildViews(&manyReplicantViews, kManyViews);
	BMessage hugeReplicant = replicant;
	hugeReplicant.ReplaceRect("_frame", BRect(0, 0, 8191, 8191));
	BMessage longTextReplicant = longText;
	// The copy came from longText, which still has the view's own what code, so it is marked as an
	// archived object here.
	longTextReplicant.what = B_ARCHIVED_OBJECT;
	BMessage unregistered = replicant;
	unregistered.ReplaceString("add_on", "application/x-vnd.nobody");

	// The chain stops at the first failed write; files written before it remain.
	bool written = Write(directory + "/default.settings", Settings(window)) &&
	               Write(directory + "/many-views.settings", Settings(manyViews)) &&
	               Write(directory + "/huge-frames.settings", Settings(hugeFrames)) &&
	               Write(directory + "/deep-long-text.settings", Settings(deep)) &&
	               Write(directory + "/another-class.settings", Settings(plain)) &&
	               Write(directory + "/largest-text.settings", Settings(largest)) &&
	               Write(directory + "/largest-keypad.settings", Settings(largestKeypad)) &&
	               Write(directory + "/many-views.shelf", Shelf({manyReplicantViews, replicant})) &&
	               Write(directory + "/largest-text.shelf", Shelf({longTextReplicant})) &&
	               Write(directory + "/huge-frames.shelf",
	                     Shelf({hugeReplicant, hugeReplicant, hugeReplicant, hugeReplicant}));
	// The 50,000 copies are built only when all the earlier writes succeeded.
	written = written && Write(directory + "/missing-add-ons.shelf",
	                           Shelf(std::vector<BMessage>(kManyArchives, unregistered)));
	return written ? 0 : 1;
}
