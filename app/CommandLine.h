// The calculator's command line: its help text over the platform's reading of options
// (platform/support/CommandLine.h).
#pragma once

#include <optional>

// The exit status (0) when --help, -h or --version asked the program to print and end; nothing
// when the calculator is to start.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

// One line on standard error for each argument after argv[0].
void ReportUnknownArguments(int argc, char** argv);
