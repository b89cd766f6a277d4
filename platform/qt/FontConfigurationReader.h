// The font configuration read ahead of Qt. Qt reads it (fontconfig parsing the system's and the
// user's files) when it first lays out text, after its application is made;
// read on a thread while Qt's application connects to the display and loads its plug-ins, it
// leaves the path to the first frame, and Qt finds it loaded. fontconfig publishes a
// configuration atomically: should Qt ask for it meanwhile, it only reads a copy of its own.
#pragma once

#include <thread>

// Starts reading when made and waits for the reading to end when destroyed. Without a thread
// (none could be made) Qt reads the configuration as it always does.
class FontConfigurationReader {
public:
	FontConfigurationReader();
	~FontConfigurationReader();
	FontConfigurationReader(const FontConfigurationReader&) = delete;
	FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

private:
	std::thread fThread;
};
