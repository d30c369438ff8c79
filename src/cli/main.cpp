#include "cli/Commands.hpp"

#include "core/document/FileLock.hpp"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) makes a write fail with EFBIG, reported in Polish like any
  // other write error, instead of killing the tool without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Likewise a reader of a pipe that goes away (wzt drukuj ... /dev/stdout | head): the write
  // fails with EPIPE and the tool says so, rather than dying without a word.
  std::signal(SIGPIPE, SIG_IGN);
  wzt::SetLockProgramName("narzędzie wzt");
  std::vector<std::string> args(argv + 1, argv + argc);
  return wzt::cli::RunWzt(args, std::cout, std::cerr);
}
