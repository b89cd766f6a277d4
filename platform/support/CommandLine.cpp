// Implemented: the information options and the lines for unknown arguments.
#include "platform/support/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace {

// A null second stands for an option with a single spelling. The first must not be null, since it
// goes straight to strcmp.
bool IsOneOf(const char* argument, const char* first, const char* second)
{
	return strcmp(argument, first) == 0 || (second != nullptr && strcmp(argument, second) == 0);
}

} // namespace

std::optional<int> AnswerInformationOptions(int argc, char** argv, const char* program,
                                            const char* usage, const char* version)
{
	// The first match in command-line order decides: "--version --help" prints the version alone.
	// Other arguments are passed over in silence.
	for (int i = 1; i < argc; ++i) {
		if (IsOneOf(argv[i], "--help", "-h")) {
			fputs(usage, stdout);
			return 0;
		}
		if (IsOneOf(argv[i], "--version", nullptr)) {
			printf("%s %s\n", program, version);
			return 0;
		}
	}
	return std::nullopt;
}

void ReportUnknownArguments(int argc, char** argv, const char* program)
{
	for (int i = 1; i < argc; ++i) {
		// An empty argument has its NUL in this place, so it counts as unexpected, while a lone
		// "-" counts as an option.
		const char* kind = argv[i][0] == '-' ? "unknown option" : "unexpected argument";
		fprintf(stderr, "%s: %s \"%s\" ignored (%s --help lists the options)\n", program, kind,
		        argv[i], program);
	}
}
