// Captures what a standard stream receives, for tests that check a program's messages.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Sends one standard stream (stdout or stderr) into a temporary file for as long as it lives,
// at the level of its file descriptor, so that output from any library is caught too.
class StreamCapture {
public:
	explicit StreamCapture(FILE* stream);
	~StreamCapture();
	StreamCapture(const StreamCapture&) = delete;
	StreamCapture& operator=(const StreamCapture&) = delete;

	// Ends the capture (the first call) and returns what the stream received.
	const std::string& Finish();
	// The same, one line each, without the line breaks.
	std::vector<std::string> Lines();

private:
	FILE* fStream;
	int fSaved;
	FILE* fFile;
	std::string fText;
};
