// The calculator's command line: --help and --version are answered before any display is
// opened; every other argument the toolkit leaves is named on standard error and ignored, since
// a launcher or a session manager may pass arguments of its own.
#pragma once

#include <optional>

// The exit status (0) when --help, -h or --version asked the program to print and end; nothing
// when the calculator is to start.
std::optional<int> AnswerInformationOptions(int argc, char** argv);

// One line on standard error for each argument after argv[0].
void ReportUnknownArguments(int argc, char** argv);
