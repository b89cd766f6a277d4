// The application tests' fixture: temporary directories, captured streams, settings files.
#include "tests/app/AppTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Numilo.h"
#include "platform/storage/BFile.h"
#include "tests/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

// Describes one screen at the origin. The stream is a temporary, so the file is flushed and closed
// when the statement ends, before Qt reads it.
void WriteScreenConfig(const fs::path& path, int width, int height)
{
	std::ofstream(path) << "{\"screens\": [{\"name\": \"main\", \"x\": 0, \"y\": 0, \"width\": "
	                    << width << ", \"height\": " << height << "}]}";
}

} // namespace

// The environment has to be in place before Start, because the application reads its settings
// while it is being built.
void AppFixture::SetUp()
{
	fRoot = MakeTemporaryDirectory("numilo-app-test");
	ASSERT_FALSE(fRoot.empty());
	fConfigDir = fRoot / "config";
	fs::create_directory(fConfigDir);
	fs::create_directory(fRoot / "runtime");
	fs::permissions(fRoot / "runtime", fs::perms::owner_all);
	setenv("XDG_CONFIG_HOME", fConfigDir.c_str(), 1);
	setenv("XDG_RUNTIME_DIR", (fRoot / "runtime").c_str(), 1);
}

void AppFixture::TearDown()
{
	// The application stores its settings as it is destroyed, so it has to end while the
	// directories still exist.
	if (fApp != nullptr)
		End();
	std::error_code ignored;
	// Gives the owner access again in case a test took it away, so that the tree can be removed.
	// Errors go into the code instead of being thrown.
	fs::permissions(fRoot, fs::perms::owner_all, ignored);
	fs::remove_all(fRoot, ignored);
}

CapturedText AppFixture::Start(int screenWidth, int screenHeight)
{
	const fs::path screen = fRoot / "screen.json";
	WriteScreenConfig(screen, screenWidth, screenHeight);
	// Qt reads the platform name when its application object is built, so each Start can have a
	// screen of its own size. An earlier application must have been ended: the assignment below
	// would build the new one before destroying the old.
	setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
	OutputCapture capture;
	fApp = std::make_unique<CalcApplication>(sCalcDesc, sAppSig, sCalcName);
	return capture.Finish();
}

CapturedText AppFixture::End()
{
	OutputCapture capture;
	// This leaves fApp null, which is how TearDown knows that there is nothing left to end.
	fApp.reset();
	return capture.Finish();
}

BMessage AppFixture::ReadSettings() const
{
	BMessage settings;
	BFile file(SettingsPath().c_str(), B_READ_ONLY);
	// These are EXPECTs because GoogleTest's ASSERT macros cannot be used in a function that
	// returns a value. After a failure the caller still gets a message.
	EXPECT_EQ(file.InitCheck(), B_OK) << "no settings file";
	EXPECT_EQ(settings.Unflatten(&file), B_OK) << "settings file not a flattened message";
	return settings;
}

void AppFixture::WriteSettings(const BMessage& settings) const
{
	BFile file(SettingsPath().c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
	ASSERT_EQ(file.InitCheck(), B_OK);
	ASSERT_EQ(settings.Flatten(&file), B_OK);
}

void AppFixture::WriteSettingsBytes(const std::string& bytes) const
{
	std::ofstream(SettingsPath(), std::ios::binary | std::ios::trunc) << bytes;
}

std::string AppFixture::SettingsBytes() const
{
	return FileBytes("");
}

// A file that is missing or cannot be opened gives the empty string, the same as an empty file.
std::string AppFixture::FileBytes(const std::string& suffix) const
{
	std::ifstream in(fConfigDir / ("Numilo_settings" + suffix), std::ios::binary);
	std::ostringstream bytes;
	bytes << in.rdbuf();
	return bytes.str();
}

// Expects the first copy to be on disk already. Both copies hold the same bytes, so the two checks
// show that each name exists with its content whole. The application is ended on return.
void AppFixture::ExpectSecondCopyKeepsTheFirst(const std::string& bytes, const std::string& suffix)
{
	if (fApp != nullptr)
		End();
	WriteSettingsBytes(bytes);
	Start();
	EXPECT_EQ(FileBytes(suffix), bytes);
	EXPECT_EQ(FileBytes(suffix + ".1"), bytes);
	End();
}

// Besides returning the message, this leaves the settings file on disk. Callers change the message
// and write it over that file.
BMessage AppFixture::DefaultSettings()
{
	Start();
	End();
	return ReadSettings();
}
