#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace wzt::cli {

// Exit statuses of the wzt tool.
enum ExitStatus { kExitOk = 0, kExitCheckFailed = 1, kExitUnusableInput = 2 };

// Runs the tool with its arguments (without the program name); everything it says goes to out
// (results) and err (problems). Returns the exit status.
int RunWzt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace wzt::cli
