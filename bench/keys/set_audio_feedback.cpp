// Switches Audio Feedback on or off in a calculator settings file, for the key benchmark's runs
// with sounds: the file's window archive holds the view archive, whose "options" are the two
// flags Auto Num Lock and Audio Feedback.
//   keys_set_audio_feedback FILE on|off
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/app/BMessage.h"

namespace {

bool SetAudioFeedback(BMessage& settings, bool on)
{
	BMessage window;
	BMessage view;
	const void* data = nullptr;
	ssize_t size = 0;
	if (settings.FindMessage("window", &window) != B_OK ||
	    window.FindMessage("_views", &view) != B_OK ||
	    view.FindData("options", B_RAW_TYPE, &data, &size) != B_OK || size != 2)
		return false;
	uint8 options[2];
	std::memcpy(options, data, sizeof(options));
	options[1] = on ? 1 : 0;
	return view.ReplaceData("options", B_RAW_TYPE, options, sizeof(options)) == B_OK &&
	       window.ReplaceMessage("_views", &view) == B_OK &&
	       settings.ReplaceMessage("window", &window) == B_OK;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 3 || (std::strcmp(argv[2], "on") != 0 && std::strcmp(argv[2], "off") != 0)) {
		std::fprintf(stderr, "usage: %s FILE on|off\n", argv[0]);
		return 2;
	}
	std::ifstream in(argv[1], std::ios::binary);
	const std::vector<char> flat((std::istreambuf_iterator<char>(in)), {});
	BMessage settings;
	if (settings.Unflatten(flat.data(), ssize_t(flat.size())) != B_OK ||
	    !SetAudioFeedback(settings, std::strcmp(argv[2], "on") == 0)) {
		std::fprintf(stderr, "%s: not a calculator settings file\n", argv[1]);
		return 1;
	}
	std::vector<char> out(size_t(settings.FlattenedSize()));
	settings.Flatten(out.data(), ssize_t(out.size()));
	std::ofstream(argv[1], std::ios::binary | std::ios::trunc).write(out.data(), ssize_t(out.size()));
	return 0;
}
