/*
 * Gives the program's four-part version from build-time constants and formats it through a
 * caller's pattern.
 */
#include "core/document/ProgramVersion.hpp"

#include "core/text/Format.hpp"
#include "core/ProgramVersionInfo.hpp"

namespace wzt {

bool GetProgramVersion(int& major, int& minor, int& release, int& build) {
  major = build::kVersionMajor;
  minor = build::kVersionMinor;
  release = build::kVersionRelease;
  build = build::kVersionBuild;
  return true;
}

std::string FormatProgramVersion(std::string_view format) {
  int major = 0, minor = 0, release = 0, buildNo = 0;
  // With these constants the call always succeeds, so the empty result is never returned.
  if (!GetProgramVersion(major, minor, release, buildNo)) return {};
  return FormatText(format, {major, minor, release, buildNo});
}

}  // namespace wzt
