#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace wzt::cli {

// Exit statuses of the wzt tool, the same for every command (its help states them): a check that
// found an error, a refusal and an output that could not be written are all 1, the previous file
// intact; a wrong call or an input that cannot be used is 2.
enum ExitStatus { kExitOk = 0, kExitCheckFailed = 1, kExitRefused = 1, kExitUnusableInput = 2 };

// Runs the tool with its arguments (without the program name); everything it says goes to out
// (results) and err (problems). Returns the exit status.
int RunWzt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace wzt::cli
