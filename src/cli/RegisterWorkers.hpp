#pragma once
#include "core/register/RegisterRow.hpp"

#include <functional>
#include <string>
#include <vector>

namespace wzt::cli {

// Reads the register row of every file in worker processes, at most `workers` at once, each
// process one application at a time, and hands the rows to `take` in the order of `files`,
// whatever finishes first. A worker that dies on a file (a signal) leaves that file a row with
// the reason and is replaced; the run goes on. Rows wait for the earlier ones only within a
// bounded window, so memory does not grow with the number of files.
void ReadRegisterRows(const std::vector<std::string>& files, int workers, CalendarDate today,
                      const std::function<void(RegisterRow&&)>& take);

// Encodes a row for a pipe and back; Decode gives nothing for bytes that are no row.
std::string EncodeRegisterRow(const RegisterRow& row);
bool DecodeRegisterRow(std::string_view bytes, RegisterRow& row);

}  // namespace wzt::cli
