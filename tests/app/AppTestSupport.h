// Shared support of the application tests: a fresh settings directory and private runtime
// directory per test, the program's output captured stream by stream, and settings files
// written and read as the program writes and reads them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/CalcApplication.h"
#include "platform/app/BMessage.h"
#include "tests/platform/StreamCapture.h"

struct CapturedText {
	std::string output;
	std::string error;
};

// Captures standard output and standard error for as long as it lives.
class OutputCapture {
public:
	// Ends the capture (the first call) and returns what each stream received.
	CapturedText Finish() { return {fOutput.Finish(), fError.Finish()}; }

private:
	StreamCapture fOutput{stdout};
	StreamCapture fError{stderr};
};

// Each test gets its own XDG_CONFIG_HOME and XDG_RUNTIME_DIR under a temporary directory,
// and Qt's offscreen platform with one screen of the size the test asks for.
class AppFixture : public ::testing::Test {
protected:
	void SetUp() override;
	void TearDown() override;

	// Builds the application object as main does, capturing what it prints.
	CapturedText Start(int screenWidth = 1024, int screenHeight = 768);
	// Destroys it as main does, which stores the settings; captures what it prints.
	CapturedText End();

	std::filesystem::path SettingsPath() const { return fConfigDir / "Numilo_settings"; }
	// The settings message written by the program; fails the test when it is not readable.
	BMessage ReadSettings() const;
	void WriteSettings(const BMessage& settings) const;
	void WriteSettingsBytes(const std::string& bytes) const;
	std::string SettingsBytes() const;
	// The bytes of the file named by the settings file's name and suffix (".bad", ".v201").
	std::string FileBytes(const std::string& suffix) const;
	// After a run that set bytes aside as the copy suffix: the same file again is set aside in
	// its turn, and the first copy moves on to "<copy>.1", intact.
	void ExpectSecondCopyKeepsTheFirst(const std::string& bytes, const std::string& suffix);
	// A settings message as the program writes it: "window" from a live default window, "vers".
	BMessage DefaultSettings();

	std::filesystem::path fRoot;
	std::filesystem::path fConfigDir;
	std::unique_ptr<CalcApplication> fApp;
};

inline constexpr const char* kFirstStartError = "preferences file not found.\n";
inline constexpr const char* kFirstStartOutput =
    "no preference file found.\nNo settings available: create as default.\n\n";
