// The shelf file: replicants stored when the shelf quits and back at their frames at the next
// start; a damaged file gives an empty shelf with one line, is kept as a copy and rewritten at
// the end; a replicant that cannot come back does not keep the others away (the file is kept
// whole beside), and one whose add-on is missing is kept for a later start.
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/ArchiveBounds.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/shelf/ShelfView.h"
#include "platform/shelf/ShelfWindow.h"
#include "tests/platform/HostileArchives.h"
#include "tests/platform/HostileFiles.h"
#include "tests/shelf/ShelfTestSupport.h"

namespace {

class ShelfFileTest : public ShelfFixture {
protected:
	void SetUp() override
	{
		ShelfFixture::SetUp();
		if (HasFatalFailure())
			return;
		RegisterCalculator();
	}

	// The frames of the stored replicants, in order.
	std::vector<BRect> StoredFrames() const
	{
		std::vector<BRect> frames;
		const BMessage shelf = StoredShelf();
		BMessage archive;
		for (int32 i = 0; shelf.FindMessage("replicant", i, &archive) == B_OK; ++i) {
			BRect frame;
			EXPECT_EQ(archive.FindRect("_frame", &frame), B_OK);
			frames.push_back(frame);
		}
		return frames;
	}

	// A shelf file as the shelf writes it, holding these replicant archives.
	std::string ShelfBytes(const std::vector<BMessage>& replicants, int32 version = 1) const
	{
		BMessage shelf;
		for (const BMessage& replicant : replicants)
			shelf.AddMessage("replicant", &replicant);
		shelf.AddInt32("vers", version);
		return Flattened(shelf);
	}

	static BMessage CalculatorAt(BPoint leftTop)
	{
		BMessage archive = CalculatorArchive();
		BRect frame;
		archive.FindRect("_frame", &frame);
		frame.OffsetTo(leftTop);
		archive.ReplaceRect("_frame", frame);
		return archive;
	}

	// The line that names the copy the shelf file was kept as.
	std::string KeptLine(const std::string& copy, const std::string& why) const
	{
		return "numilo-shelf: the shelf file is kept as " + ShelfFilePath() + copy + ": " + why;
	}

	std::string FileBytes(const std::string& path) const
	{
		std::ifstream in(path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), {});
	}

	static int32 StoredVersion(const BMessage& shelf)
	{
		int32 version = 0;
		return shelf.FindInt32("vers", &version) == B_OK ? version : -1;
	}
};

TEST_F(ShelfFileTest, ReplicantsComeBackAtTheirFramesAfterARestart)
{
	StartShelf();
	BView* typed = AddCalculator(BPoint(10, 20));
	ASSERT_NE(typed, nullptr);
	ASSERT_NE(AddCalculator(BPoint(300, 200)), nullptr);
	for (const char* key : {"7", "+", "2", "="})
		ClickKey(typed, key);
	QuitShelf();

	const BMessage stored = StoredShelf();
	EXPECT_EQ(StoredVersion(stored), 1);
	const std::vector<BRect> frames = {BRect(10, 20, 230, 160), BRect(300, 200, 520, 340)};
	EXPECT_EQ(StoredFrames(), frames);
	BMessage first;
	ASSERT_EQ(stored.FindMessage("replicant", &first), B_OK);
	EXPECT_EQ(first.FindMessage("_views", &first), B_NAME_NOT_FOUND) << "no handle is stored";

	StartShelf();
	ASSERT_EQ(fShelf->CountReplicants(), 2);
	EXPECT_EQ(fShelf->ReplicantAt(0)->Frame(), frames[0]);
	EXPECT_EQ(fShelf->ReplicantAt(1)->Frame(), frames[1]);
	EXPECT_EQ(DisplayText(fShelf->ReplicantAt(0)), " 9");
	EXPECT_EQ(DisplayText(fShelf->ReplicantAt(1)), "");
	ASSERT_NE(Handle(fShelf->ReplicantAt(1)), nullptr) << "a restored replicant has a handle";
	for (const char* key : {"3", "*", "3", "="})
		ClickKey(fShelf->ReplicantAt(1), key);
	EXPECT_EQ(DisplayText(fShelf->ReplicantAt(1)), " 9");
}

// Each change of the replicants (added, moved, removed) reaches the file shortly after, while
// the shelf runs: a shelf that is killed loses only the last moment.
TEST_F(ShelfFileTest, ChangesAreStoredWhileTheShelfRuns)
{
	StartShelf();
	auto awaitStored = [this](const std::vector<BRect>& frames) {
		QDeadlineTimer deadline(10000);
		while (StoredFrames() != frames && !deadline.hasExpired())
			QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
		return StoredFrames();
	};
	BView* replicant = AddCalculator(BPoint(10, 20));
	ASSERT_NE(replicant, nullptr);
	EXPECT_EQ(awaitStored({BRect(10, 20, 230, 160)}), std::vector<BRect>{BRect(10, 20, 230, 160)});
	fShelf->MoveReplicant(replicant, BPoint(50, 60));
	EXPECT_EQ(awaitStored({BRect(50, 60, 270, 200)}), std::vector<BRect>{BRect(50, 60, 270, 200)});
	fShelf->RemoveReplicant(replicant);
	EXPECT_EQ(awaitStored({}), std::vector<BRect>());
	EXPECT_EQ(StoredVersion(StoredShelf()), 1);
}

TEST_F(ShelfFileTest, NoFileStartsAnEmptyShelfSilentlyAndOneIsWrittenAtTheEnd)
{
	{
		StreamCapture capture(stderr);
		StartShelf();
		EXPECT_EQ(ShelfLines(capture), std::vector<std::string>());
	}
	EXPECT_EQ(fShelf->CountReplicants(), 0);
	QuitShelf();
	const BMessage stored = StoredShelf();
	EXPECT_EQ(StoredVersion(stored), 1);
	EXPECT_TRUE(StoredFrames().empty());
}

TEST_F(ShelfFileTest, DamagedFileStartsAnEmptyShelfAndIsRewrittenAtTheEnd)
{
	const std::string good = ShelfBytes({CalculatorAt(BPoint(10, 10))});
	std::string flipped = good;
	flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
	BMessage unversioned;
	const BMessage replicant = CalculatorAt(BPoint(10, 10));
	unversioned.AddMessage("replicant", &replicant);
	// Each file that holds bytes is kept, under its version when it has another one; the copy
	// before it moves on.
	const struct {
		const char* what;
		std::string bytes;
		const char* copy;
		const char* why;
	} cases[] = {
	    {"empty", "", nullptr, nullptr},
	    {"not a message", "this is not a shelf\n", ".bad", "it cannot be used"},
	    {"cut short at the end", good.substr(0, good.size() - 10), ".bad", "it cannot be used"},
	    {"cut short in the header", good.substr(0, 9), ".bad", "it cannot be used"},
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
	    // Only the checksum catches this one, and fuzzing builds do not test it.
	    {"a byte changed", flipped, ".bad", "it cannot be used"},
#endif
	    {"no version", Flattened(unversioned), ".bad", "it cannot be used"},
	    {"another version", ShelfBytes({replicant}, 2), ".v2", "it is of version 2"},
	};
	std::string previousCopy;
	for (const auto& c : cases) {
		WriteFile(ShelfFilePath(), c.bytes);
		{
			StreamCapture capture(stderr);
			StartShelf();
			std::vector<std::string> expected = {
			    "numilo-shelf: the shelf file is damaged; starting an empty shelf"};
			if (c.copy != nullptr)
				expected.push_back(KeptLine(c.copy, c.why));
			EXPECT_EQ(ShelfLines(capture), expected) << c.what;
		}
		if (c.copy != nullptr) {
			EXPECT_EQ(FileBytes(ShelfFilePath() + c.copy), c.bytes) << c.what;
		}
		if (c.copy != nullptr && std::string(c.copy) == ".bad") {
			if (!previousCopy.empty()) {
				EXPECT_EQ(FileBytes(ShelfFilePath() + ".bad.1"), previousCopy) << c.what;
			}
			previousCopy = c.bytes;
		}
		EXPECT_EQ(fShelf->CountReplicants(), 0) << c.what;
		QuitShelf();
		const BMessage stored = StoredShelf();
		EXPECT_EQ(StoredVersion(stored), 1) << c.what << ": the file was not rewritten";
		EXPECT_TRUE(StoredFrames().empty()) << c.what;
	}
}

TEST_F(ShelfFileTest, ReplicantThatCannotComeBackLeavesTheOthersAndAMissingAddOnIsWaitedFor)
{
	BMessage noKeypad = CalculatorAt(BPoint(200, 10));
	noKeypad.RemoveName("calcDesc");
	BMessage unregistered = CalculatorAt(BPoint(200, 200));
	unregistered.ReplaceString("add_on", "application/x-vnd.nobody");
	WriteFile(ShelfFilePath(), ShelfBytes({CalculatorAt(BPoint(10, 10)), noKeypad, unregistered,
	                                       CalculatorAt(BPoint(400, 300))}));
	{
		StreamCapture capture(stderr);
		StartShelf();
		const std::vector<std::string> lines = ShelfLines(capture);
		ASSERT_EQ(lines.size(), 3u);
		EXPECT_EQ(lines[0], "numilo-shelf: replicant refused: \"CalcView\" could not be rebuilt "
		                    "from its archive");
		EXPECT_EQ(lines[1], "numilo-shelf: replicant refused: \"application/x-vnd.nobody\": no "
		                    "add-on is registered for its signature");
		// The refused archive would be lost with the next store: the whole file is kept.
		EXPECT_EQ(lines[2], KeptLine(".bad", "some of its replicants were refused"));
	}
	EXPECT_EQ(FileBytes(ShelfFilePath() + ".bad"),
	          ShelfBytes({CalculatorAt(BPoint(10, 10)), noKeypad, unregistered,
	                      CalculatorAt(BPoint(400, 300))}));
	ASSERT_EQ(fShelf->CountReplicants(), 2);
	EXPECT_EQ(fShelf->ReplicantAt(0)->Frame().LeftTop(), BPoint(10, 10));
	EXPECT_EQ(fShelf->ReplicantAt(1)->Frame().LeftTop(), BPoint(400, 300));
	// The archive without its keypad is gone; the one whose add-on is missing is kept, after the
	// replicants shown, and comes back once the add-on is registered.
	QuitShelf();
	EXPECT_EQ(StoredFrames(),
	          std::vector<BRect>(
	              {BRect(10, 10, 230, 150), BRect(400, 300, 620, 440), BRect(200, 200, 420, 340)}));
	Register("application/x-vnd.nobody", std::string(NUMILO_VIEW_LIBRARY) + "\n");
	StartShelf();
	ASSERT_EQ(fShelf->CountReplicants(), 3);
	EXPECT_EQ(fShelf->ReplicantAt(2)->Frame().LeftTop(), BPoint(200, 200));
}

// A file with replicants that are refused (not waiting for an add-on) is kept whole beside the
// shelf, since the next store would lose them; a second such file moves the first copy on.
struct RefusedReplicantsCase {
	const char* name;
	// The stored replicants, the good calculator at (10, 10) among them.
	std::vector<BMessage> (*replicants)(const BMessage& calculator);
	int32 restored;
};

const RefusedReplicantsCase sRefusedReplicantsCases[] = {
    {"UnknownClass",
     [](const BMessage& calculator) {
	     BMessage unknown = calculator;
	     unknown.ReplaceString("class", "NoSuchView");
	     return std::vector<BMessage>{calculator, unknown};
     },
     1},
    {"BeyondTheBoundsOnViews",
     [](const BMessage& calculator) {
	     BMessage crowded = calculator;
	     AddChildViews(&crowded, kMaxArchivedViews);
	     return std::vector<BMessage>{calculator, crowded};
     },
     1},
    {"MoreReplicantsThanTheShelfHolds",
     [](const BMessage& calculator) {
	     return std::vector<BMessage>(size_t(kMaxChildViews) + 1, calculator);
     },
     kMaxChildViews},
};

class RefusedReplicantsTest : public ShelfFileTest,
                              public ::testing::WithParamInterface<RefusedReplicantsCase> {};

TEST_P(RefusedReplicantsTest, FileIsKeptWholeBesideTheShelf)
{
	const std::string bytes = ShelfBytes(GetParam().replicants(CalculatorAt(BPoint(10, 10))));
	for (const char* older : {"", ".bad.1"}) {
		SCOPED_TRACE(older);
		WriteFile(ShelfFilePath(), bytes);
		{
			StreamCapture capture(stderr);
			StartShelf();
			const std::vector<std::string> lines = ShelfLines(capture);
			ASSERT_FALSE(lines.empty());
			EXPECT_EQ(lines.back(), KeptLine(".bad", "some of its replicants were refused"));
		}
		EXPECT_EQ(fShelf->CountReplicants(), GetParam().restored);
		EXPECT_EQ(FileBytes(ShelfFilePath() + ".bad"), bytes);
		if (*older != '\0') {
			EXPECT_EQ(FileBytes(ShelfFilePath() + older), bytes);
		}
		QuitShelf();
		EXPECT_EQ(StoredFrames().size(), size_t(GetParam().restored));
	}
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedReplicantsTest, ::testing::ValuesIn(sRefusedReplicantsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the newest archives awaiting their add-on are kept; the older ones go with one line.
TEST_F(ShelfFileTest, ArchivesAwaitingTheirAddOnAreBoundedTheOldestGoingFirst)
{
	const int32 count = ShelfView::kMaxAwaitingAddOn + 10;
	std::vector<BMessage> replicants;
	for (int32 i = 0; i < count; ++i) {
		BMessage archive = CalculatorAt(BPoint(float(i), 0));
		archive.ReplaceString("add_on", "application/x-vnd.nobody");
		replicants.push_back(archive);
	}
	WriteFile(ShelfFilePath(), ShelfBytes(replicants));
	{
		StreamCapture capture(stderr);
		StartShelf();
		const std::vector<std::string> lines = ShelfLines(capture);
		ASSERT_EQ(lines.size(), 3u);
		EXPECT_EQ(lines[0], "numilo-shelf: replicant refused: \"application/x-vnd.nobody\": no "
		                    "add-on is registered for its signature (and 41 more refused alike)");
		EXPECT_EQ(lines[1], "numilo-shelf: 10 stored replicants whose add-on is missing were "
		                    "dropped, the oldest first; 32 are kept");
		EXPECT_EQ(lines.back(), KeptLine(".bad", "some of its replicants were refused"));
	}
	EXPECT_EQ(FileBytes(ShelfFilePath() + ".bad"), ShelfBytes(replicants));
	QuitShelf();
	const std::vector<BRect> frames = StoredFrames();
	ASSERT_EQ(frames.size(), size_t(ShelfView::kMaxAwaitingAddOn));
	EXPECT_EQ(frames.front().left, 10);
	EXPECT_EQ(frames.back().left, float(count - 1));
}

// However many archives one check refuses, it says so in one line, with their number.
TEST_F(ShelfFileTest, ManyRefusalsOfOneKindAreToldInOneLine)
{
	BMessage noKeypad = CalculatorAt(BPoint(200, 10));
	noKeypad.RemoveName("calcDesc");
	std::vector<BMessage> replicants = {CalculatorAt(BPoint(10, 10))};
	for (int i = 0; i < 500; ++i) {
		replicants.push_back(BMessage(B_ARCHIVED_OBJECT));
		if (i % 5 == 0)
			replicants.push_back(noKeypad);
	}
	replicants.push_back(CalculatorAt(BPoint(400, 300)));
	WriteFile(ShelfFilePath(), ShelfBytes(replicants));
	{
		StreamCapture capture(stderr);
		StartShelf();
		EXPECT_EQ(ShelfLines(capture),
		          (std::vector<std::string>{
		              "numilo-shelf: replicant refused: the archive names no class (and 499 more "
		              "refused alike)",
		              "numilo-shelf: replicant refused: \"CalcView\" could not be rebuilt from "
		              "its archive (and 99 more refused alike)",
		              KeptLine(".bad", "some of its replicants were refused")}));
	}
	EXPECT_EQ(fShelf->CountReplicants(), 2);
	// A drop after the start is refused in a line of its own.
	StreamCapture capture(stderr);
	BMessage empty(B_ARCHIVED_OBJECT);
	fWindow->Lock();
	EXPECT_EQ(fShelf->AddReplicant(&empty), nullptr);
	fWindow->Unlock();
	EXPECT_EQ(ShelfLines(capture), std::vector<std::string>{"numilo-shelf: replicant refused: "
	                                                        "the archive names no class"});
}

// A replicant whose class writes no "add_on" into its archive is stored with the one it came
// through, and so comes back at the next start.
TEST_F(ShelfFileTest, ReplicantOfAClassWithoutAddOnFieldComesBack)
{
	BMessage plain = CalculatorAt(BPoint(40, 30));
	plain.ReplaceString("class", "BView");
	WriteFile(ShelfFilePath(), ShelfBytes({plain}));
	StartShelf();
	ASSERT_EQ(fShelf->CountReplicants(), 1);
	QuitShelf();
	StartShelf();
	ASSERT_EQ(fShelf->CountReplicants(), 1);
	EXPECT_EQ(fShelf->ReplicantAt(0)->Frame().LeftTop(), BPoint(40, 30));
}

// What the user keeps in the shelf file's place is never replaced.
class KeptShelfFileTest : public ShelfFileTest, public ::testing::WithParamInterface<HostileFile> {
};

TEST_P(KeptShelfFileTest, EmptyShelfAndTheFileIsNotReplaced)
{
	GetParam().make(ShelfFilePath());
	AsUnprivilegedUser::GiveAway(Home());
	const std::string before = Fingerprint(ShelfFilePath());
	// Qt refuses to start where the effective user is not the real one, unless allowed.
	QCoreApplication::setSetuidAllowed(true);
	std::vector<std::string> lines;
	{
		AsUnprivilegedUser user;
		StreamCapture capture(stderr);
		StartShelf();
		EXPECT_EQ(fShelf->CountReplicants(), 0);
		QuitShelf();
		lines = ShelfLines(capture);
	}
	EXPECT_EQ(lines, (std::vector<std::string>{
	                     GetParam().readable
	                         ? "numilo-shelf: the shelf file is damaged; starting an empty shelf"
	                         : "numilo-shelf: the shelf file cannot be read; starting an empty "
	                           "shelf",
	                     "numilo-shelf: the shelf file could not be written"}));
	EXPECT_EQ(Fingerprint(ShelfFilePath()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, KeptShelfFileTest, ::testing::ValuesIn(kHostileFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A mark that no one holds beside the shelf file: starts ended while loading it. One such start
// costs nothing; after two in a row the file is set aside.
TEST_F(ShelfFileTest, OnlyTwoStartsInARowThatEndedWhileLoadingSetTheShelfFileAside)
{
	const std::string stored = ShelfBytes({CalculatorAt(BPoint(10, 10))});
	WriteFile(ShelfFilePath(), stored);
	WriteFile(ShelfFilePath() + ".loading", "");
	{
		StreamCapture capture(stderr);
		StartShelf();
		EXPECT_EQ(ShelfLines(capture), std::vector<std::string>());
	}
	EXPECT_EQ(fShelf->CountReplicants(), 1);
	fApp->ReadyToRun();
	QuitShelf();

	WriteFile(ShelfFilePath() + ".loading", "2");
	const std::string again = FileBytes(ShelfFilePath());
	{
		StreamCapture capture(stderr);
		StartShelf();
		EXPECT_EQ(ShelfLines(capture), std::vector<std::string>{KeptLine(
		                                   ".bad", "2 starts in a row ended while loading it")});
	}
	EXPECT_EQ(fShelf->CountReplicants(), 0);
	fApp->ReadyToRun();
	QuitShelf();
	StartShelf();
	EXPECT_EQ(fShelf->CountReplicants(), 0);
	EXPECT_EQ(FileBytes(ShelfFilePath() + ".bad"), again);
}

} // namespace
