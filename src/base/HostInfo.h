#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace promoe {

// Facts about the process that loaded the library. Each answers "" (or no arguments) when the
// system cannot tell.

// Full path of the host executable.
std::string GetHostExecutablePath();
// Directory of the host executable, with a final separator.
std::string GetHostDirectory();
// File name of the host executable without its extension.
std::string GetHostName();
// The host's command-line arguments after the program name.
std::vector<std::string> GetHostArguments();
// Name of this computer as the network knows it.
std::string GetComputerName();

// Looks through aArguments, without regard to case, for one equal to aName or beginning with
// aName + ":" or aName + "="; gives the whole argument with aWhole, else the part after the
// separator; "" when absent. So "/BATCH" alone is found only with aWhole.
std::string GetSwitchValue(const std::vector<std::string>& aArguments, std::string_view aName, bool aWhole);
// The same over the host's own arguments.
std::string GetSwitchValue(std::string_view aName, bool aWhole);

}  // namespace promoe
