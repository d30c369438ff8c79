/*
 * Reads the register rows of many files in parallel, in forked worker processes that each take
 * file numbers over one pipe and answer over another. A row travels as length-prefixed fields, and
 * each answer is framed as a message with an 8-hex-digit length, so the parent can cut a byte
 * stream back into whole rows. WorkerPool gives each worker at most two files at a time and polls
 * the result pipes. It holds finished rows in a map and passes them to the callback strictly in
 * the files' order, never handing out a file more than 64 files per worker past the next row due.
 * A worker whose pipe ends is waited for, its current file gets a failure row, and a fresh worker
 * takes its remaining files.
 */
#include "cli/RegisterWorkers.hpp"

#include "cli/Json.hpp"
#include "core/document/Configuration.hpp"
#include "core/text/FileIO.hpp"
#include "core/text/Format.hpp"
#include "core/text/NumberText.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wzt::cli {
namespace {

// ---- Rows through a pipe: each field as its length, ":" and its bytes -------------------------

void Put(std::string& out, std::string_view field) {
  // The length comes first, so a field may itself hold colons or digits: "a:b" is written as
  // "3:a:b".
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : rest_(bytes) {}
  std::optional<std::string> Next() {
    const std::size_t colon = rest_.find(':');
    // A colon at 0 means no length digits; more than 12 digits is refused before any digit is
    // summed.
    if (colon == std::string_view::npos || colon == 0 || colon > 12) return std::nullopt;
    std::size_t length = 0;
    for (char c : rest_.substr(0, colon)) {
      if (c < '0' || c > '9') return std::nullopt;
      length = length * 10 + static_cast<std::size_t>(c - '0');
    }
    // The bytes after the colon must cover the length: in "3:ab" only 2 remain, so it fails.
    if (rest_.size() - colon - 1 < length) return std::nullopt;
    std::string field(rest_.substr(colon + 1, length));
    rest_.remove_prefix(colon + 1 + length);
    return field;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// ---- Pipes ---------------------------------------------------------------------------------------

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A short write goes on with the rest; a write of zero bytes or any error other than EINTR
    // ends it as false.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A message: its length in 8 hexadecimal digits, then its bytes.
bool SendMessage(int fd, std::string_view bytes) {
  // A 300-byte row goes out as "0000012c" followed by its bytes.
  return WriteAll(fd, FormatText("%08x", {static_cast<std::int64_t>(bytes.size())}) + std::string(bytes));
}

// Collects the bytes of a pipe and cuts them into messages.
class MessageBuffer {
 public:
  // False at the end of the pipe or on an error.
  bool ReadFrom(int fd) {
    // Only one read per call, so the parent reads only when poll reports the pipe readable.
    char block[1 << 16];
    for (;;) {
      const ssize_t got = ::read(fd, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      bytes_.append(block, static_cast<std::size_t>(got));
      return true;
    }
  }
  std::optional<std::string> Next() {
    if (bytes_.size() < 8) return std::nullopt;
    std::size_t length = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      const char c = bytes_[i];
      // Only lowercase hexadecimal digits are accepted, as %08x writes them.
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return std::nullopt;
      length = length * 16 + static_cast<std::size_t>(digit);
    }
    // An incomplete message stays in the buffer until later reads complete it.
    if (bytes_.size() < 8 + length) return std::nullopt;
    std::string message = bytes_.substr(8, length);
    bytes_.erase(0, 8 + length);
    return message;
  }

 private:
  std::string bytes_;
};

// ---- Workers -------------------------------------------------------------------------------------

[[noreturn]] void CannotStart(int error) {
  throw std::runtime_error(FormatText("Nie można uruchomić procesu odczytu wniosków: %s.", {SystemErrorText(error)}));
}

// Reads file numbers, one a line, and answers each with its encoded row, until its input ends.
[[noreturn]] void WorkerLoop(int tasks, int results, const std::vector<std::string>& files, CalendarDate today) {
  std::string pending;
  char block[4096];
  for (;;) {
    const std::size_t lineEnd = pending.find('\n');
    if (lineEnd == std::string::npos) {
      const ssize_t got = ::read(tasks, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      // End of input means the parent closed the task pipe. _exit leaves the stdio buffers
      // inherited from the parent unflushed.
      if (got <= 0) ::_exit(0);
      pending.append(block, static_cast<std::size_t>(got));
      continue;
    }
    const std::size_t index = std::stoul(pending.substr(0, lineEnd));
    pending.erase(0, lineEnd + 1);
    // A failed send means the result pipe is closed; the exit code 1 then appears in the failure
    // row.
    if (!SendMessage(results, EncodeRegisterRow(ReadRegisterRow(files.at(index), today)))) ::_exit(1);
  }
}

// One child process and the parent's ends of its two pipes.
struct Worker {
  pid_t pid = -1;
  int tasks = -1;    // the parent's end: file numbers to the worker
  int results = -1;  // the parent's end: rows from the worker
  MessageBuffer received;
  std::deque<std::size_t> given;  // the files handed over and not yet answered, in order
};

// The most files a worker holds at once: one it reads and one ready for the next.
constexpr std::size_t kFilesPerWorker = 2;

class WorkerPool {
 public:
  WorkerPool(const std::vector<std::string>& files, int workers, CalendarDate today,
             const std::function<void(RegisterRow&&)>& take)
      : files_(files), today_(today), take_(take), window_(64 * static_cast<std::size_t>(workers)) {
    // Everything the workers share is read once, before they part.
    Configuration();
    // No more workers than files: asking for 8 workers for 3 files forks 3.
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(workers), files.size());
    workers_.resize(count);
    // Workers start in order, so each child sees only the pipes of the workers started before it.
    for (Worker& worker : workers_) Start(worker);
  }
  ~WorkerPool() {
    for (Worker& worker : workers_) Stop(worker);
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Run() {
    // Each round hands out files, blocks until a result pipe is readable, then passes on every row
    // now due in order.
    while (taken_ < files_.size()) {
      for (Worker& worker : workers_) HandOut(worker);
      WaitForRows();
      TakeRowsInOrder();
    }
  }

 private:
  void Start(Worker& worker) {
    int tasks[2], results[2];
    // O_CLOEXEC keeps these pipe ends out of any program a process executes.
    if (::pipe2(tasks, O_CLOEXEC) != 0) CannotStart(errno);
    if (::pipe2(results, O_CLOEXEC) != 0) {
      ::close(tasks[0]);
      ::close(tasks[1]);
      CannotStart(errno);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The other workers' pipes stay with the parent, so that each worker sees its own end.
      for (const Worker& other : workers_) {
        if (other.tasks >= 0) ::close(other.tasks);
        if (other.results >= 0) ::close(other.results);
      }
      ::close(tasks[1]);
      ::close(results[0]);
      // WorkerLoop never returns, so the child never reaches the parent's code below.
      WorkerLoop(tasks[0], results[1], files_, today_);
    }
    ::close(tasks[0]);
    ::close(results[1]);
    if (pid < 0) {
      ::close(tasks[1]);
      ::close(results[0]);
      CannotStart(errno);
    }
    worker.pid = pid;
    worker.tasks = tasks[1];
    worker.results = results[0];
    // A fresh buffer drops any partial message left by a worker that ended.
    worker.received = MessageBuffer();
    worker.given.clear();
  }

  // Closing its input ends a worker; it is then waited for.
  static int Stop(Worker& worker) {
    // Closing the task pipe gives the worker end of input, so it exits and waitpid does not block
    // forever.
    if (worker.tasks >= 0) ::close(worker.tasks);
    if (worker.results >= 0) ::close(worker.results);
    worker.tasks = worker.results = -1;
    int status = 0;
    if (worker.pid > 0)
      while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
      }
    worker.pid = -1;
    // The status is read by Replace to explain why the worker ended.
    return status;
  }

  void HandOut(Worker& worker) {
    // With 4 workers the window is 256: no file beyond taken_ + 256 is handed out, which bounds
    // ready_ while one slow file holds back delivery.
    while (worker.given.size() < kFilesPerWorker && next_ < files_.size() && next_ < taken_ + window_) {
      if (!WriteAll(worker.tasks, std::to_string(next_) + "\n")) return;  // the worker died: noticed on reading
      worker.given.push_back(next_++);
    }
  }

  void WaitForRows() {
    std::vector<pollfd> polled;
    // polled[i] belongs to workers_[i]; the infinite timeout waits until some worker answers or
    // ends.
    for (const Worker& worker : workers_) polled.push_back({worker.results, POLLIN, 0});
    while (::poll(polled.data(), polled.size(), -1) < 0 && errno == EINTR) {
    }
    // An ended worker shows POLLHUP in revents, so Receive also runs for it and finds the end.
    for (std::size_t i = 0; i < polled.size(); ++i)
      if (polled[i].revents != 0) Receive(workers_[i]);
  }

  void Receive(Worker& worker) {
    const bool open = worker.received.ReadFrom(worker.results);
    // A worker answers its lines in order, so each message belongs to the oldest file it was
    // given.
    while (std::optional<std::string> message = worker.received.Next()) {
      RegisterRow row;
      const std::size_t index = worker.given.front();
      worker.given.pop_front();
      // A message that does not decode still yields a row, so taken_ can move past its file.
      if (!DecodeRegisterRow(*message, row)) row = Failed(index, "odpowiedź procesu odczytu jest niepełna");
      ready_.emplace(index, std::move(row));
    }
    if (!open) Replace(worker);
  }

  // A worker that ended before answering: the file it was reading gets the reason, the files
  // waiting for it go to its successor.
  void Replace(Worker& worker) {
    // The copy is needed because Start clears worker.given.
    std::deque<std::size_t> unanswered = worker.given;
    const int status = Stop(worker);
    // The front file is the one the worker was reading when it ended.
    if (!unanswered.empty()) {
      const std::size_t index = unanswered.front();
      unanswered.pop_front();
      // A killed worker reports its signal number and strsignal's name for it; otherwise its exit
      // code.
      const std::string why = WIFSIGNALED(status)
                                  ? FormatText("proces odczytu przerwał sygnał %d (%s)",
                                               {WTERMSIG(status), std::string(strsignal(WTERMSIG(status)))})
                                  : FormatText("proces odczytu zakończył się kodem %d", {WEXITSTATUS(status)});
      ready_.emplace(index, Failed(index, why));
    }
    // The successor takes the same slot, and so the same place in polled.
    Start(worker);
    for (std::size_t index : unanswered) {
      if (!WriteAll(worker.tasks, std::to_string(index) + "\n")) break;
      worker.given.push_back(index);
    }
  }

  // Only File and Unreadable are set; every other field keeps its default.
  RegisterRow Failed(std::size_t index, const std::string& why) const {
    RegisterRow row;
    row.File = files_[index];
    row.Unreadable = FormatText("Odczyt pliku został przerwany: %s.", {why});
    return row;
  }

  void TakeRowsInOrder() {
    // Rows are delivered for consecutive indices from taken_ and stop at the first one not yet
    // ready.
    for (auto found = ready_.find(taken_); found != ready_.end(); found = ready_.find(taken_)) {
      take_(std::move(found->second));
      ready_.erase(found);
      ++taken_;
    }
  }

  const std::vector<std::string>& files_;
  CalendarDate today_;
  const std::function<void(RegisterRow&&)>& take_;
  std::size_t window_;
  std::vector<Worker> workers_;
  std::map<std::size_t, RegisterRow> ready_;
  std::size_t next_ = 0;   // the next file to hand out
  std::size_t taken_ = 0;  // the next file whose row is due
};

}  // namespace

// Thirteen text fields, two counts and three amounts, in a fixed order that DecodeRegisterRow
// reads back field by field.
std::string EncodeRegisterRow(const RegisterRow& row) {
  std::string out;
  for (std::string_view field :
       {std::string_view(row.File), std::string_view(row.Unreadable), std::string_view(row.StoredChecksum),
        std::string_view(row.ComputedChecksum), std::string_view(row.ChecksumsAgree ? "1" : "0"),
        std::string_view(row.ProgramVersion), std::string_view(row.FullName), std::string_view(row.Nip),
        std::string_view(row.Regon), std::string_view(row.Krs), std::string_view(row.Town),
        std::string_view(row.Voivodeship), std::string_view(row.FirstError)})
    Put(out, field);
  // The counts go out as decimal text.
  for (long long count : {static_cast<long long>(row.Tasks), static_cast<long long>(row.VerificationErrors)})
    Put(out, std::to_string(count));
  // The amounts are written with a decimal point and every digit, which Decimal::Parse with '.'
  // reads back.
  for (const Decimal* amount : {&row.EligibleCosts, &row.RequestedFunding, &row.OwnContribution})
    Put(out, JsonNumber(*amount));
  return out;
}

// Decodes into a local, so the caller's row is left untouched when decoding fails.
bool DecodeRegisterRow(std::string_view bytes, RegisterRow& row) {
  FieldReader reader(bytes);
  RegisterRow decoded;
  std::string agree;
  for (std::string* field : {&decoded.File, &decoded.Unreadable, &decoded.StoredChecksum, &decoded.ComputedChecksum,
                             &agree, &decoded.ProgramVersion, &decoded.FullName, &decoded.Nip, &decoded.Regon,
                             &decoded.Krs, &decoded.Town, &decoded.Voivodeship, &decoded.FirstError}) {
    std::optional<std::string> next = reader.Next();
    if (!next) return false;
    *field = std::move(*next);
  }
  // Any text but "1" reads as false.
  decoded.ChecksumsAgree = agree == "1";
  for (int* count : {&decoded.Tasks, &decoded.VerificationErrors}) {
    std::optional<std::string> next = reader.Next();
    const std::optional<int> value = next ? ReadIntegerText(*next) : std::nullopt;
    // A count that is missing, not an integer or negative fails the whole row.
    if (!value || *value < 0) return false;
    *count = *value;
  }
  for (Decimal* amount : {&decoded.EligibleCosts, &decoded.RequestedFunding, &decoded.OwnContribution}) {
    std::optional<std::string> next = reader.Next();
    std::optional<Decimal> parsed = next ? Decimal::Parse(*next, '.') : std::nullopt;
    if (!parsed) return false;
    *amount = *parsed;
  }
  // Bytes left after the last field mean the message does not fit the layout.
  if (!reader.AtEnd()) return false;
  row = std::move(decoded);
  return true;
}

void ReadRegisterRows(const std::vector<std::string>& files, int workers, CalendarDate today,
                      const std::function<void(RegisterRow&&)>& take) {
  // An empty list forks nothing and never calls take.
  if (files.empty()) return;
  // A worker count below 1 is raised to one worker.
  WorkerPool pool(files, std::max(workers, 1), today, take);
  pool.Run();
}

}  // namespace wzt::cli
