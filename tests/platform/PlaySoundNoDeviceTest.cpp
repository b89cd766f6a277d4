// play_sound in a process without a usable audio device, with the sound output readied ahead
// or not: every call fails, and nothing is printed. Each case runs in a process of its own,
// since a process tries its device only once.
#include "platform/media/PlaySound.h"

#include "platform/storage/BEntry.h"
#include "platform/storage/entry_ref.h"
#include "tests/platform/SoundFiles.h"
#include "tests/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct NoDeviceCase {
	const char* name;
	const char* driver;
	const char* variable; // another setting that takes the device away, or null
	const char* value;
};

class PlaySoundWithoutDevice : public testing::TestWithParam<NoDeviceCase> {};

// Exits 0 when three sounds all fail.
[[noreturn]] void PlayWithout(const NoDeviceCase& c, bool prepared)
{
	setenv("SDL_AUDIODRIVER", c.driver, 1);
	if (c.variable != nullptr)
		setenv(c.variable, c.value, 1);
	const std::filesystem::path directory = MakeTemporaryDirectory("numilo-nosound");
	const std::filesystem::path sound = directory / "short.AIFF";
	sound_files::WriteConstantAiff(sound, 1000, 50);
	entry_ref ref;
	BEntry(sound.c_str()).GetRef(&ref);
	// Without an application there is no frame to wait for: the device is tried at once.
	if (prepared)
		prepare_sound_output(&ref, 1);
	bool allFailed = true;
	for (bool background : {false, true, false})
		allFailed = allFailed && play_sound(&ref, true, false, background) == B_ERROR;
	std::filesystem::remove_all(directory);
	std::exit(allFailed ? 0 : 1);
}

TEST_P(PlaySoundWithoutDevice, FailsAndPrintsNothing)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(PlayWithout(GetParam(), false), testing::ExitedWithCode(0), "^$");
}

TEST_P(PlaySoundWithoutDevice, ReadiedAheadFailsAndPrintsNothing)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(PlayWithout(GetParam(), true), testing::ExitedWithCode(0), "^$");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, PlaySoundWithoutDevice,
    testing::Values(NoDeviceCase{"UnknownDriver", "no-such-driver", nullptr, nullptr},
                    NoDeviceCase{"AlsaWithoutCard", "alsa", "AUDIODEV", "hw:99"},
                    NoDeviceCase{"NoSoundServer", "pulseaudio", "PULSE_SERVER",
                                 "unix:/nonexistent/pulse"}),
    [](const testing::TestParamInfo<NoDeviceCase>& info) { return info.param.name; });

} // namespace
