// play_sound through SDL2_mixer into SDL's disk audio driver: the output file shows which
// sounds were played, whole or cut, alone or mixed, and in which order.
#include "platform/media/PlaySound.h"

#include "platform/storage/BEntry.h"
#include "platform/storage/entry_ref.h"
#include "tests/platform/SoundFiles.h"
#include "tests/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace fs = std::filesystem;
using namespace sound_files;

namespace {

constexpr int16_t kLongValue = 4000;
constexpr int kLongMilliseconds = 300;
constexpr int16_t kShortValue = 2000;
constexpr int kShortMilliseconds = 100;
// A short sound whose value no sum of the others comes near.
constexpr int16_t kLoneValue = 3000;
// A file that is kept after its first play, and what it is changed to.
constexpr int16_t kKeptValue = 1200;
constexpr int16_t kChangedValue = 1700;
// A file decoded ahead of its first play.
constexpr int16_t kAheadValue = 2600;
constexpr long kLongFrames = kSampleRate * kLongMilliseconds / 1000;
constexpr long kShortFrames = kSampleRate * kShortMilliseconds / 1000;
constexpr std::uintmax_t kBytesPerSecond = kSampleRate * 4;

// The audio device opens once per process, so every test shares one output file, set up before
// the first test and removed after the last.
class DiskAudio : public testing::Environment {
public:
	void SetUp() override
	{
		sDirectory = MakeTemporaryDirectory("numilo-sound");
		ASSERT_FALSE(sDirectory.empty());
		sOutput = sDirectory / "output.raw";
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", sOutput.c_str(), 1);
		WriteConstantAiff(sDirectory / "long.AIFF", kLongValue, kLongMilliseconds);
		WriteConstantAiff(sDirectory / "short.AIFF", kShortValue, kShortMilliseconds);
		WriteConstantAiff(sDirectory / "lone.AIFF", kLoneValue, kShortMilliseconds);
		WriteConstantAiff(sDirectory / "kept.AIFF", kKeptValue, kShortMilliseconds);
		WriteConstantAiff(sDirectory / "ahead.AIFF", kAheadValue, kShortMilliseconds);
		std::ofstream(sDirectory / "text.AIFF") << "1+2\n";
	}
	void TearDown() override { fs::remove_all(sDirectory); }

	static inline fs::path sDirectory;
	static inline fs::path sOutput;
};

const testing::Environment* const sDiskAudio = testing::AddGlobalTestEnvironment(new DiskAudio);

class PlaySoundTest : public testing::Test {
protected:
	static entry_ref Ref(const char* name)
	{
		entry_ref ref;
		EXPECT_EQ(BEntry((DiskAudio::sDirectory / name).c_str()).GetRef(&ref), B_OK);
		return ref;
	}

	static std::uintmax_t OutputSize()
	{
		std::error_code error;
		const std::uintmax_t size = fs::file_size(DiskAudio::sOutput, error);
		return error ? 0 : size;
	}

	// The left channel written from `from` on, once a second of output past it is there.
	static std::vector<int16_t> OutputAfter(std::uintmax_t from)
	{
		EXPECT_TRUE(WaitForOutput(DiskAudio::sOutput, from, kBytesPerSecond));
		return ReadOutput(DiskAudio::sOutput, from);
	}
};

// The mixer's converter may soften a few samples at a sound's edges.
constexpr int kValueTolerance = 20;
constexpr long kFrameTolerance = 8;

bool Near(int16_t sample, int value)
{
	return std::abs(sample - value) <= kValueTolerance;
}

long Count(const std::vector<int16_t>& samples, int value)
{
	return std::count_if(samples.begin(), samples.end(), [&](int16_t s) { return Near(s, value); });
}

// Without background the call returns once the sound plays, not when it ends: a sound started
// next, mixed in, sounds together with all of it.
TEST_F(PlaySoundTest, ReturnsWhileTheSoundPlaysWithoutBackground)
{
	const entry_ref longSound = Ref("long.AIFF");
	const entry_ref shortSound = Ref("short.AIFF");
	const std::uintmax_t from = OutputSize();
	ASSERT_EQ(play_sound(&longSound, true, false, false), B_OK);
	ASSERT_EQ(play_sound(&shortSound, true, false, true), B_OK);
	const std::vector<int16_t> out = OutputAfter(from);
	EXPECT_NEAR(Count(out, kLongValue + kShortValue), kShortFrames, kFrameTolerance);
	EXPECT_NEAR(Count(out, kLongValue) + Count(out, kLongValue + kShortValue), kLongFrames,
	            kFrameTolerance);
}

struct SwitchCase {
	const char* name;
	bool mix;
	bool queue;
	bool background;
	long mixedFrames; // frames where both sounds sound together
	bool longPlaysWhole;
	bool inOrder; // the second sound starts after the first has ended
};

class PlaySoundSwitches : public PlaySoundTest, public testing::WithParamInterface<SwitchCase> {};

// A long sound is started in the background, then a short one with the switches of the case.
TEST_P(PlaySoundSwitches, SecondSoundJoinsCutsOrFollowsTheFirst)
{
	const SwitchCase& c = GetParam();
	const entry_ref longSound = Ref("long.AIFF");
	const entry_ref shortSound = Ref("short.AIFF");
	const std::uintmax_t from = OutputSize();
	ASSERT_EQ(play_sound(&longSound, true, false, true), B_OK);
	ASSERT_EQ(play_sound(&shortSound, c.mix, c.queue, c.background), B_OK);

	const std::vector<int16_t> out = OutputAfter(from);
	const int both = kLongValue + kShortValue;
	EXPECT_NEAR(Count(out, both), c.mixedFrames, kFrameTolerance);
	EXPECT_NEAR(Count(out, kShortValue) + Count(out, both), kShortFrames, kFrameTolerance);
	const long longFrames = Count(out, kLongValue) + Count(out, both);
	if (c.longPlaysWhole) {
		EXPECT_NEAR(longFrames, kLongFrames, kFrameTolerance);
	} else {
		EXPECT_LT(longFrames, kLongFrames - kFrameTolerance);
	}
	const auto isLong = [](int16_t s) { return Near(s, kLongValue); };
	const auto isShort = [](int16_t s) { return Near(s, kShortValue); };
	const auto lastLong = std::find_if(out.rbegin(), out.rend(), isLong).base();
	const auto firstShort = std::find_if(out.begin(), out.end(), isShort);
	if (c.inOrder) {
		EXPECT_LE(lastLong, firstShort);
	}
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PlaySoundSwitches,
    testing::Values(SwitchCase{"MixedIn", true, false, false, kShortFrames, true, false},
                    SwitchCase{"MixOffStopsTheFirst", false, false, false, 0, false, true},
                    SwitchCase{"QueuedAndWaitedFor", true, true, false, 0, true, true},
                    SwitchCase{"QueuedInTheBackground", true, true, true, 0, true, true},
                    SwitchCase{"QueueIgnoresMixOff", false, true, false, 0, true, true}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST_F(PlaySoundTest, MoreSoundsThanChannelsStillPlayTheNewest)
{
	const entry_ref shortSound = Ref("short.AIFF");
	const entry_ref loneSound = Ref("lone.AIFF");
	for (int i = 0; i < 40; i++)
		ASSERT_EQ(play_sound(&shortSound, true, false, true), B_OK) << "sound " << i;
	// The output after this point may still hold the tail of a sound started above, mixed before
	// the mix-off sound stopped it; the newest sound is told apart by its value.
	const std::uintmax_t from = OutputSize();
	EXPECT_EQ(play_sound(&loneSound, false, false, false), B_OK);
	EXPECT_NEAR(Count(OutputAfter(from), kLoneValue), kShortFrames, kFrameTolerance);
}

// The player keeps a decoded sound only once its file has not changed for a few seconds; the file
// is written before the first test, so this waits for what is left of that time.
void WaitUntilKeepable(const fs::path& path)
{
	struct stat status {};
	ASSERT_EQ(stat(path.c_str(), &status), 0);
	std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(status.st_ctim.tv_sec) +
	                              std::chrono::milliseconds(3100));
}

TEST_F(PlaySoundTest, KeptSoundFollowsItsFile)
{
	const fs::path path = DiskAudio::sDirectory / "kept.AIFF";
	WaitUntilKeepable(path);
	const entry_ref kept = Ref("kept.AIFF");

	// Played once alone, then twice at once from the one decoded sound: each plays whole, the
	// last two mixed.
	std::uintmax_t from = OutputSize();
	ASSERT_EQ(play_sound(&kept, true, false, false), B_OK);
	std::vector<int16_t> out = OutputAfter(from);
	EXPECT_NEAR(Count(out, kKeptValue), kShortFrames, kFrameTolerance);
	from = OutputSize();
	ASSERT_EQ(play_sound(&kept, true, false, true), B_OK);
	ASSERT_EQ(play_sound(&kept, true, false, false), B_OK);
	out = OutputAfter(from);
	EXPECT_NEAR(Count(out, 2 * kKeptValue), kShortFrames, kFrameTolerance);

	// Rewritten in place with the same size: the new sound plays, not the kept one.
	WriteConstantAiff(path, kChangedValue, kShortMilliseconds);
	from = OutputSize();
	ASSERT_EQ(play_sound(&kept, true, false, false), B_OK);
	out = OutputAfter(from);
	EXPECT_NEAR(Count(out, kChangedValue), kShortFrames, kFrameTolerance);
	EXPECT_EQ(Count(out, kKeptValue), 0);

	fs::remove(path);
	EXPECT_EQ(play_sound(&kept, true, false, false), B_ENTRY_NOT_FOUND);
}

// Whether a file watched by an inotify descriptor was read (opened) within the timeout.
bool WasOpened(int watch, std::chrono::milliseconds timeout)
{
	pollfd ready{watch, POLLIN, 0};
	while (poll(&ready, 1, int(timeout.count())) > 0) {
		alignas(inotify_event) char events[4096];
		const ssize_t size = read(watch, events, sizeof events);
		for (ssize_t at = 0; at < size;) {
			const auto* event = reinterpret_cast<const inotify_event*>(events + at);
			if (event->mask & IN_OPEN)
				return true;
			at += ssize_t(sizeof(inotify_event) + event->len);
		}
	}
	return false;
}

// A sound readied ahead is read before anything plays it, and its first play takes it from what
// was decoded then, whole.
TEST_F(PlaySoundTest, SoundReadiedAheadIsNotReadAgainAtItsFirstPlay)
{
	const fs::path path = DiskAudio::sDirectory / "ahead.AIFF";
	WaitUntilKeepable(path);
	const entry_ref ahead = Ref("ahead.AIFF");
	const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	ASSERT_GE(watch, 0);
	ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);

	// Without an application there is no frame to wait for: the sound is readied at once.
	prepare_sound_output(&ahead, 1);
	EXPECT_TRUE(WasOpened(watch, std::chrono::seconds(5)));

	const std::uintmax_t from = OutputSize();
	ASSERT_EQ(play_sound(&ahead, false, false, false), B_OK);
	EXPECT_FALSE(WasOpened(watch, std::chrono::milliseconds(0)));
	EXPECT_NEAR(Count(OutputAfter(from), kAheadValue), kShortFrames, kFrameTolerance);
	close(watch);
}

TEST_F(PlaySoundTest, UnplayableInputFailsWithItsReason)
{
	const entry_ref unset;
	const entry_ref missing = Ref("missing.AIFF");
	const entry_ref text = Ref("text.AIFF");
	const struct {
		const entry_ref* ref;
		status_t expected;
	} cases[] = {
	    {nullptr, B_BAD_VALUE},
	    {&unset, B_BAD_VALUE},
	    {&missing, B_ENTRY_NOT_FOUND},
	    {&text, B_BAD_DATA},
	};
	for (const auto& c : cases) {
		EXPECT_EQ(play_sound(c.ref, true, false, false), c.expected)
		    << (c.ref != nullptr ? c.ref->Path() : "null");
	}
}

} // namespace
