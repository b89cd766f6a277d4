// Implemented: the shelf's name, help text and version over the platform's reading of options.
#include "platform/shelf/ShelfCommandLine.h"

#include "platform/support/CommandLine.h"

namespace {

// The shelf's own name, help text and version are handed to the option functions it shares with
// other programs, which do the reading and printing.
const char* const sProgram = "numilo-shelf";
// The settings file is spelled out in this text, so a new ShelfFile::kFileName has to be repeated
// here.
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

} // namespace

std::optional<int> AnswerShelfInformationOptions(int argc, char** argv)
{
	return AnswerInformationOptions(argc, argv, sProgram, sUsage, NUMILO_VERSION);
}

void ReportUnknownShelfArguments(int argc, char** argv)
{
	// Takes the same name as the help, so both speak for one program.
	ReportUnknownArguments(argc, argv, sProgram);
}
