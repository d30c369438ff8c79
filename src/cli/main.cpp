#include "cli/Commands.hpp"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return wzt::cli::RunWzt(args, std::cout, std::cerr);
}
