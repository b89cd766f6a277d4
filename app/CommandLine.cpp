// The calculator's command line: the information options and the lines for unknown arguments.
#include "app/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* sUsage =
    "Usage: numilo [OPTION]...\n"
    "A small desk calculator with a keypad, the clipboard and key click sounds.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The toolkit's own options, such as -display DISPLAY or -platform NAME, are\n"
    "passed on to Qt. The window and everything in it is kept in Numilo_settings\n"
    "in $XDG_CONFIG_HOME (by default ~/.config).\n";

bool IsOneOf(const char* argument, const char* first, const char* second)
{
	return strcmp(argument, first) == 0 || (second != nullptr && strcmp(argument, second) == 0);
}

} // namespace

std::optional<int> AnswerInformationOptions(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i) {
		if (IsOneOf(argv[i], "--help", "-h")) {
			fputs(sUsage, stdout);
			return 0;
		}
		if (IsOneOf(argv[i], "--version", nullptr)) {
			printf("numilo %s\n", NUMILO_VERSION);
			return 0;
		}
	}
	return std::nullopt;
}

void ReportUnknownArguments(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i) {
		const char* kind = argv[i][0] == '-' ? "unknown option" : "unexpected argument";
		fprintf(stderr, "numilo: %s \"%s\" ignored (numilo --help lists the options)\n", kind,
		        argv[i]);
	}
}
