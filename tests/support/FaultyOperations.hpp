#pragma once
// The steps of a safe write made to fail one at a time, for the tables of fault points.
#include "core/document/SafeFile.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace wzt::testing {

enum class Step { Write, Flush, Link, Rename, FlushFolder };

inline const char* StepName(Step step) {
  switch (step) {
    case Step::Write: return "zapis";
    case Step::Flush: return "opróżnienie pliku";
    case Step::Link: return "dowiązanie";
    case Step::Rename: return "zmiana nazwy";
    case Step::FlushFolder: return "opróżnienie folderu";
  }
  return "";
}

// The system's operations, recorded; one chosen call of one step fails with a chosen error, and
// hard links can be made impossible altogether.
class FaultyOperations : public FileOperations {
 public:
  FaultyOperations(Step step = Step::Write, int nth = 0, int error = 0) : step_(step), nth_(nth), error_(error) {}

  bool NoHardLinks = false;
  std::vector<Step> Calls;

  int Write(int fd, std::string_view bytes) override {
    return Fault(Step::Write) ? error_ : FileOperations::Write(fd, bytes);
  }
  int Flush(int fd) override { return Fault(Step::Flush) ? error_ : FileOperations::Flush(fd); }
  int Link(const std::string& existing, const std::string& newName) override {
    if (Fault(Step::Link)) return error_;
    return NoHardLinks ? EPERM : FileOperations::Link(existing, newName);
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Fault(Step::Rename) ? error_ : FileOperations::Rename(from, to);
  }
  int FlushFolder(const std::string& folder) override {
    return Fault(Step::FlushFolder) ? error_ : FileOperations::FlushFolder(folder);
  }

 private:
  bool Fault(Step step) {
    Calls.push_back(step);
    return step == step_ && std::count(Calls.begin(), Calls.end(), step) == nth_;
  }

  Step step_;
  int nth_;
  int error_;
};

}  // namespace wzt::testing
