// The calculator's command line: its name, help text and version.
#include "app/CommandLine.h"

#include "platform/support/CommandLine.h"

namespace {

const char* const sProgram = "numilo";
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

} // namespace

std::optional<int> AnswerInformationOptions(int argc, char** argv)
{
	// Five arguments select the platform's overload, so this is no call to itself; its result goes
	// back unchanged.
	return AnswerInformationOptions(argc, argv, sProgram, sUsage, NUMILO_VERSION);
}

void ReportUnknownArguments(int argc, char** argv)
{
	// The third argument likewise picks the platform's overload; without it this would recurse.
	ReportUnknownArguments(argc, argv, sProgram);
}
