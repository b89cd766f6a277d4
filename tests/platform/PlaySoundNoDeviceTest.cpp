// play_sound in a process without a usable audio device: every call fails, and says nothing.
#include "platform/media/PlaySound.h"

#include "platform/storage/BEntry.h"
#include "platform/storage/entry_ref.h"
#include "tests/platform/SoundFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(PlaySoundWithoutDevice, FailsQuietlyEveryTime)
{
	setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
	char pattern[] = "/tmp/numilo-nosound-XXXXXX";
	const std::filesystem::path directory = mkdtemp(pattern);
	const std::filesystem::path sound = directory / "short.AIFF";
	sound_files::WriteConstantAiff(sound, 1000, 50);
	entry_ref ref;
	ASSERT_EQ(BEntry(sound.c_str()).GetRef(&ref), B_OK);

	testing::internal::CaptureStderr();
	for (bool background : {false, true, false})
		EXPECT_EQ(play_sound(&ref, true, false, background), B_ERROR);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	std::filesystem::remove_all(directory);
}

} // namespace
