// Gives the display of a calculator settings file a text of the given length, digits "1" to "0"
// over and over, for the flood benchmark's runs at a short and a long display: the file's window
// archive holds the view archive, whose "displayText" is the display text.
//   flood_set_display FILE BYTES
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/BMessage.h"

namespace {

bool SetDisplayText(BMessage& settings, const std::string& text)
{
	BMessage window;
	BMessage view;
	return settings.FindMessage("window", &window) == B_OK &&
	       window.FindMessage("_views", &view) == B_OK &&
	       view.ReplaceString("displayText", text.c_str()) == B_OK &&
	       window.ReplaceMessage("_views", &view) == B_OK &&
	       settings.ReplaceMessage("window", &window) == B_OK;
}

} // namespace

int main(int argc, char** argv)
{
	const long bytes = argc == 3 ? std::strtol(argv[2], nullptr, 10) : -1;
	if (bytes < 0) {
		std::fprintf(stderr, "usage: %s FILE BYTES\n", argv[0]);
		return 2;
	}
	std::string text;
	while (text.size() < size_t(bytes))
		text += "1234567890";
	text.resize(size_t(bytes));
	std::ifstream in(argv[1], std::ios::binary);
	const std::vector<char> flat((std::istreambuf_iterator<char>(in)), {});
	BMessage settings;
	if (settings.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK ||
	    !SetDisplayText(settings, text)) {
		std::fprintf(stderr, "%s: not a calculator settings file\n", argv[1]);
		return 1;
	}
	std::vector<char> out(size_t(settings.FlattenedSize()));
	settings.Flatten(out.data(), ssize_t(out.size()));
	std::ofstream(argv[1], std::ios::binary).write(out.data(), std::streamsize(out.size()));
	return 0;
}
