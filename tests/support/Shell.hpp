#pragma once
// Commands run through the shell, for what only a process of its own shows.
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace wzt::testing {

// What a command printed on its standard output and error, and its exit status (the shell's: a
// command ended by a signal gives 128 and the signal's number).
struct Ran {
  std::string output;
  int status = -1;
};

inline Ran RunShell(const std::string& command) {
  Ran ran;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) ran.output.append(buffer, n);
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// White space of every kind as single spaces, the no-break space of amounts included.
inline std::string Normalised(const std::string& text) {
  return std::regex_replace(std::regex_replace(text, std::regex("\xC2\xA0"), " "), std::regex("\\s+"), " ");
}

}  // namespace wzt::testing
