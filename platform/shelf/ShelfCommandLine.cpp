// Implemented: the shelf's help and version texts and the lines for unknown arguments.
#include "platform/shelf/ShelfCommandLine.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* sUsage =
    "Usage: numilo-shelf [OPTION]...\n"
    "The desktop shelf: a view dragged onto it by its handle stays there as a live\n"
    "replicant, kept from one run to the next.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The toolkit's own options, such as -display DISPLAY or -platform NAME, are\n"
    "passed on to Qt. The replicants are kept in numilo_shelf in $XDG_CONFIG_HOME\n"
    "(by default ~/.config). Ctrl+Q ends the shelf, and so do SIGTERM, SIGINT,\n"
    "SIGHUP and the end of the session.\n";

bool IsOneOf(const char* argument, const char* first, const char* second)
{
	return strcmp(argument, first) == 0 || (second != nullptr && strcmp(argument, second) == 0);
}

} // namespace

std::optional<int> AnswerShelfInformationOptions(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i) {
		if (IsOneOf(argv[i], "--help", "-h")) {
			fputs(sUsage, stdout);
			return 0;
		}
		if (IsOneOf(argv[i], "--version", nullptr)) {
			printf("numilo-shelf %s\n", NUMILO_VERSION);
			return 0;
		}
	}
	return std::nullopt;
}

void ReportUnknownShelfArguments(int argc, char** argv)
{
	for (int i = 1; i < argc; ++i) {
		const char* kind = argv[i][0] == '-' ? "unknown option" : "unexpected argument";
		fprintf(stderr, "numilo-shelf: %s \"%s\" ignored (numilo-shelf --help lists the options)\n",
		        kind, argv[i]);
	}
}
