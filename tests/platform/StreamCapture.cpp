/*
 * Swaps the stream's descriptor for a temporary file's, then restores it and reads the file back
 * into a string.
 */
#include "tests/platform/StreamCapture.h"

#include <sstream>
#include <unistd.h>

StreamCapture::StreamCapture(FILE* stream)
    : fStream(stream), fSaved(dup(fileno(stream))), fFile(tmpfile())
{
	// Text buffered before the capture still goes to the old target.
	fflush(fStream);
	dup2(fileno(fFile), fileno(fStream));
}

StreamCapture::~StreamCapture()
{
	Finish();
}

const std::string& StreamCapture::Finish()
{
	if (fFile == nullptr)
		return fText;
	// Must precede the restore, or buffered text would miss the file.
	fflush(fStream);
	dup2(fSaved, fileno(fStream));
	close(fSaved);
	rewind(fFile);
	char buffer[4096];
	size_t count;
	while ((count = fread(buffer, 1, sizeof(buffer), fFile)) > 0)
		fText.append(buffer, count);
	fclose(fFile);
	fFile = nullptr;
	return fText;
}

std::vector<std::string> StreamCapture::Lines()
{
	std::vector<std::string> lines;
	std::istringstream stream(Finish());
	for (std::string line; std::getline(stream, line);)
		lines.push_back(line);
	return lines;
}
