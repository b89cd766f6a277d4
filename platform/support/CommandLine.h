// A program's command line as the calculator and the shelf read it: --help and --version are
// answered before any display is opened; every other argument the toolkit leaves is named on
// standard error and ignored, since a launcher or a session manager may pass arguments of its
// own.
#pragma once

#include <optional>

// The exit status (0) when --help or -h (usage printed) or --version ("<program> <version>")
// asked the program to print and end; nothing when it is to start.
std::optional<int> AnswerInformationOptions(int argc, char** argv, const char* program,
                                            const char* usage, const char* version);

// One line on standard error for each argument after argv[0], naming the program.
void ReportUnknownArguments(int argc, char** argv, const char* program);
