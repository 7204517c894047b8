#pragma once

#include <string>
#include <string_view>

namespace promoe {

// The usage lines of every command and the help text of each, printed by "promoe --help" and
// "promoe COMMAND --help".

// All commands' usage lines, then what the common options do.
std::string ProgramHelp();

// The help of one command (its usage line and what it does); empty for an unknown command.
std::string CommandHelp(std::string_view aCommand);

// Prints the command's usage line to stderr and returns 2, the exit code of a usage error.
int UsageError(std::string_view aCommand);
// Prints "promoe COMMAND: PROBLEM" and the command's usage line to stderr and returns 2.
int UsageError(std::string_view aCommand, const std::string& aProblem);

}  // namespace promoe
