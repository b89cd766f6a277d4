// The shelf's command line, as the calculator's: --help and --version are answered before any
// display is opened; every other argument the toolkit leaves is named on standard error and
// ignored.
#pragma once

#include <optional>

// The exit status (0) when --help, -h or --version asked the shelf to print and end; nothing
// when the shelf is to start.
std::optional<int> AnswerShelfInformationOptions(int argc, char** argv);

// One line on standard error for each argument after argv[0].
void ReportUnknownShelfArguments(int argc, char** argv);
