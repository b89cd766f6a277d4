// Audio feedback into SDL's disk audio driver: typing keys click ("key.AIFF"), the equals key
// sounds "zimp.AIFF" (also when pressed through their accessible action), "BS" and "C" are
// silent, and nothing sounds with the option off.
#include "tests/view/ViewTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <QAccessible>
#include <QWidget>

#include "platform/qt/QtAccess.h"

#include "tests/platform/SoundFiles.h"
#include "tests/TemporaryDirectory.h"

namespace fs = std::filesystem;
using namespace sound_files;

namespace {

constexpr std::uintmax_t kBytesPerSecond = kSampleRate * 4;

// The device opens once per process: one output file for every test, and the sound files'
// directory as the working directory so that their relative names resolve.
class DiskAudio : public ::testing::Environment {
public:
	void SetUp() override
	{
		sDirectory = MakeTemporaryDirectory("numilo-view-sound");
		ASSERT_FALSE(sDirectory.empty());
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", (sDirectory / "output.raw").c_str(), 1);
		ASSERT_EQ(chdir(NUMILO_SOUND_DIR), 0);
	}
	void TearDown() override { fs::remove_all(sDirectory); }

	static inline fs::path sDirectory;
};

const ::testing::Environment* const sDiskAudio = ::testing::AddGlobalTestEnvironment(new DiskAudio);

class SoundTest : public CalcViewFixture {
protected:
	void SetUp() override
	{
		CalcViewFixture::SetUp();
		fView->Options()->audioFeedback = 1;
	}

	static fs::path Output() { return DiskAudio::sDirectory / "output.raw"; }

	static std::uintmax_t OutputSize()
	{
		std::error_code error;
		const std::uintmax_t size = fs::file_size(Output(), error);
		return error ? 0 : size;
	}

	// Frames that are not silent in the second of output written after the keys were pressed.
	long SoundingFrames(const std::string& keys)
	{
		return SoundingFramesAfter([&] { Press(keys); });
	}

	long SoundingFramesAfter(const std::function<void()>& press)
	{
		const std::uintmax_t from = OutputSize();
		press();
		if (!fs::exists(Output()))
			return 0;
		EXPECT_TRUE(WaitForOutput(Output(), from, kBytesPerSecond));
		std::vector<int16_t> samples = ReadOutput(Output(), from);
		samples.resize(std::min<size_t>(samples.size(), kSampleRate));
		long count = 0;
		for (int16_t sample : samples)
			count += sample != 0;
		return count;
	}
};

TEST_F(SoundTest, TypingKeyClicksAndEqualsSoundsTheLongerTone)
{
	const long click = SoundingFrames("7");
	EXPECT_GT(click, 0);
	EXPECT_LT(click, kSampleRate * 30 / 1000) << "the click lasts about 12 ms";
	SoundingFrames("+ 2");
	const long tone = SoundingFrames("=");
	EXPECT_GT(tone, kSampleRate * 100 / 1000) << "the tone lasts about 140 ms";
	EXPECT_LT(tone, kSampleRate * 200 / 1000);
	EXPECT_EQ(Display(), " 9");
}

TEST_F(SoundTest, KeyPressedThroughItsAccessibleActionSoundsAsAClick)
{
	QAccessibleInterface* view = QAccessible::queryAccessibleInterface(QtAccess::Widget(fView));
	ASSERT_NE(view, nullptr);
	const auto pressChild = [view](int index) {
		return [view, index] {
			view->child(index)->actionInterface()->doAction(
			    QAccessibleActionInterface::pressAction());
		};
	};
	// Children 1 on are the keys in reading order: "7" first, "=" nineteenth.
	EXPECT_GT(SoundingFramesAfter(pressChild(1)), 0);
	EXPECT_GT(SoundingFramesAfter(pressChild(19)), kSampleRate * 100 / 1000);
	EXPECT_EQ(Display(), " 7") << "the 7 evaluated";
}

TEST_F(SoundTest, BackspaceAndClearAreSilent)
{
	SoundingFrames("1 2");
	EXPECT_EQ(SoundingFrames("BS"), 0);
	EXPECT_EQ(SoundingFrames("C"), 0);
}

TEST_F(SoundTest, NothingSoundsWithTheOptionOff)
{
	fView->Options()->audioFeedback = 0;
	EXPECT_EQ(SoundingFrames("7 + 2 ="), 0);
}

} // namespace
