// Random structural mutants of two sample applications (a new one and one filled in with two
// tasks), each with a correct checksum so that it gets past the checksum into every deeper path,
// run through the tool's commands. Any run that ends by a signal, reports a sanitizer finding or
// hangs is counted and its mutant kept; every other outcome (success, a refusal, a failed check)
// is fine.
//
//   wzt_structure_mutants WZT FOLDER COUNT [START]
//
// Exit code 0 when no run crashed, 1 when any did, 2 on wrong arguments.
#include "core/document/Crc.hpp"
#include "core/document/Document.hpp"
#include "core/headless/HeadlessForm.hpp"
#include "core/xml/XmlHelpers.hpp"
#include "core/xml/XmlIterator.hpp"
#include "support/FilledApplication.hpp"

#include <array>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Passed to posix_spawn so that every run of the tool gets the same environment variables as this
// program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using wzt::FindNodeById;

// A run still going after this long is killed and counted as Hung; with polls every 2 ms, a hang
// costs at most about 120 seconds plus one poll.
constexpr auto kRunTimeout = std::chrono::seconds(120);

// A file that is missing or cannot be opened reads as an empty string rather than an error, so a
// run that wrote nothing simply yields empty text.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// ---- Samples -------------------------------------------------------------------------------------

std::string SavedSample(const fs::path& path, bool filled) {
  if (filled) {
    wzt::testing::FilledApplication application(2);
    application.document.SaveAs(path.string());
  } else {
    wzt::HeadlessForm form;
    wzt::TDocument document(form, "");
    document.SaveAs(path.string());
  }
  // The sample is read back from disk, so every mutant starts from the exact bytes the document
  // code writes, checksum included.
  return ReadAll(path);
}

// ---- Mutations -----------------------------------------------------------------------------------

class Mutator {
 public:
  // The whole mutation sequence follows from the seed, so a kept mutant can be rebuilt from START
  // and its number (see the seed in main).
  explicit Mutator(std::uint64_t start) : random_(start) {}

  // One to three changes of structure; says what it did.
  std::string Mutate(pugi::xml_document& doc) {
    std::string done;
    // One to three changes; their descriptions are joined with "; " after each, e.g. two changes
    // give "A; B; ".
    const int changes = 1 + Below(3);
    for (int i = 0; i < changes; ++i) done += MutateOnce(doc) + "; ";
    return done;
  }

 private:
  // n must be at least 1; Any only calls it after checking that the list is not empty.
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

  template <typename Keep>
  std::vector<pugi::xml_node> Elements(pugi::xml_document& doc, Keep keep) {
    std::vector<pugi::xml_node> found;
    const pugi::xml_node root = doc.document_element();
    // The walk starts at the root's first child, so the document element itself is never picked.
    // Every picked node therefore has a parent to remove it from or insert beside. The loop ends
    // when NextInPreOrder returns a null node.
    for (pugi::xml_node node = root.first_child(); node; node = wzt::NextInPreOrder(node, root))
      if (node.type() == pugi::node_element && keep(node)) found.push_back(node);
    return found;
  }

  template <typename Keep>
  pugi::xml_node Any(pugi::xml_document& doc, Keep keep) {
    const std::vector<pugi::xml_node> found = Elements(doc, keep);
    // Each call walks the tree again, so later changes see the effects of earlier ones. An empty
    // match gives a null node, which every caller turns into "nic".
    return found.empty() ? pugi::xml_node() : found[static_cast<std::size_t>(Below(static_cast<int>(found.size())))];
  }

  // Compares the element name exactly, case included.
  static bool Named(pugi::xml_node node, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names)
      if (name == node.name()) return true;
    return false;
  }

  pugi::xml_node AnyWithId(pugi::xml_document& doc) {
    return Any(doc, [](pugi::xml_node n) { return static_cast<bool>(n.attribute("id")); });
  }
  pugi::xml_node AnyCell(pugi::xml_document& doc) {
    return Any(doc, [](pugi::xml_node n) { return Named(n, {"td", "th"}); });
  }
  pugi::xml_node AnyRow(pugi::xml_document& doc) {
    return Any(doc, [](pugi::xml_node n) { return Named(n, {"tr"}); });
  }
  pugi::xml_node AnyTable(pugi::xml_document& doc) {
    return Any(doc, [](pugi::xml_node n) { return Named(n, {"table"}); });
  }
  pugi::xml_node AnyElement(pugi::xml_document& doc) {
    return Any(doc, [](pugi::xml_node) { return true; });
  }

  // Only string literals are passed in, so the returned pointer stays valid after the list is
  // gone.
  const char* Pick(std::initializer_list<const char*> values) { return values.begin()[Below(static_cast<int>(values.size()))]; }

  static std::string Name(pugi::xml_node node) {
    const char* id = node.attribute("id").value();
    // E.g. a td with id x gives "td #x"; an element without an id, or with an empty one, gives
    // just its name.
    return node.name() + (*id ? std::string(" #") + id : std::string());
  }
  static std::string Describe(const char* what, pugi::xml_node node) { return std::string(what) + " " + Name(node); }

  // An element (with an id or a cell) moved or copied into another element or beside it.
  std::string Relocate(pugi::xml_document& doc, bool copy) {
    // The moved element is any element with an id or any td/th, half and half. The target is any
    // cell or any element, half and half.
    pugi::xml_node moved = Below(2) ? AnyWithId(doc) : AnyCell(doc);
    pugi::xml_node target = Below(2) ? AnyCell(doc) : AnyElement(doc);
    if (!moved || !target) return "nic";
    pugi::xml_node placed;
    // One time in three the element goes right after the target as its sibling; otherwise it
    // becomes the target's last child. When pugixml cannot place it, the null result is recorded
    // as the " (odmowa)" suffix.
    if (Below(3) == 0 && target.parent())
      placed = copy ? target.parent().insert_copy_after(moved, target) : target.parent().insert_move_after(moved, target);
    else
      placed = copy ? target.append_copy(moved) : target.append_move(moved);
    return Describe(copy ? "kopia" : "przeniesienie", moved) + " do " + Name(target) + (placed ? "" : " (odmowa)");
  }

  std::string MutateOnce(pugi::xml_document& doc) {
    // Cases 0 to 10 and the default (value 11 only) each come up one time in twelve.
    switch (Below(12)) {
      case 0: return Relocate(doc, false);
      case 1: return Relocate(doc, true);
      case 2: {  // a span changed
        pugi::xml_node cell = AnyCell(doc);
        if (!cell) return "nic";
        const char* name = Below(2) ? "colspan" : "rowspan";
        // Values include zero, negative, non-numeric and very large spans.
        const char* value = Pick({"0", "1", "2", "3", "5", "9", "50", "-1", "x", "100000"});
        (cell.attribute(name) ? cell.attribute(name) : cell.append_attribute(name)) = value;
        return Describe("zakres", cell) + " " + name + "=" + value;
      }
      case 3: {  // a cell dropped
        pugi::xml_node cell = AnyCell(doc);
        if (!cell) return "nic";
        cell.parent().remove_child(cell);
        return "usunięta komórka";
      }
      case 4: {  // a cell doubled
        pugi::xml_node cell = AnyCell(doc);
        if (!cell) return "nic";
        // The copy lands directly after the original, under the same parent.
        cell.parent().insert_copy_after(cell, cell);
        return "podwojona komórka";
      }
      case 5: {  // a row dropped or doubled
        pugi::xml_node row = AnyRow(doc);
        if (!row) return "nic";
        if (Below(2)) {
          row.parent().remove_child(row);
          return "usunięty wiersz";
        }
        row.parent().insert_copy_after(row, row);
        return "podwojony wiersz";
      }
      case 6: {  // a table's counts changed
        pugi::xml_node table = AnyTable(doc);
        if (!table) return "nic";
        const char* name = Pick({"ColCount", "RowCount", "FixedCols", "FixedRows"});
        // The count values are as varied as the span values.
        const char* value = Pick({"0", "1", "2", "8", "9", "10", "40", "-3", "x", "100000"});
        (table.attribute(name) ? table.attribute(name) : table.append_attribute(name)) = value;
        return std::string("tabela ") + name + "=" + value;
      }
      case 7: {  // an element wrapped in an ordinary element
        pugi::xml_node node = Below(2) ? AnyWithId(doc) : AnyCell(doc);
        if (!node || !node.parent()) return "nic";
        // The wrapper is inserted where the node stood and the node is moved into it. The node
        // keeps its place in document order but sits one level deeper, possibly under a td or tr
        // the tool did not write.
        pugi::xml_node wrapper = node.parent().insert_child_before(Pick({"div", "td", "span", "tr"}), node);
        wrapper.append_move(node);
        return Describe("owinięcie", node) + " w " + wrapper.name();
      }
      case 8: {  // two ids swapped
        // a and b may be the same element, in which case the swap changes nothing.
        pugi::xml_node a = AnyWithId(doc), b = AnyWithId(doc);
        if (!a || !b) return "nic";
        // a's id is copied out before being overwritten, because value() points into a's own
        // attribute storage.
        std::string first = a.attribute("id").value();
        a.attribute("id") = b.attribute("id").value();
        b.attribute("id") = first.c_str();
        return "zamiana " + first + " z " + a.attribute("id").value();
      }
      case 9: {  // an element with an id removed
        pugi::xml_node node = AnyWithId(doc);
        if (!node) return "nic";
        // The description is built before removal, since the node handle is no longer usable
        // afterwards.
        std::string what = Describe("usunięcie", node);
        node.parent().remove_child(node);
        return what;
      }
      case 10: {  // a cell's kind or looks changed
        pugi::xml_node cell = AnyCell(doc);
        if (!cell) return "nic";
        const char* classes =
            Pick({"SGE_K_Cash", "SGE_K_Text", "SGE_ReadOnly SGE_K_Cash", "SGE_Fixed", "SGE_K_Percent", "SGE_K_Date", ""});
        (cell.attribute("class") ? cell.attribute("class") : cell.append_attribute("class")) = classes;
        return std::string("klasa komórki ") + classes;
      }
      default: {  // an element renamed
        pugi::xml_node node = Below(2) ? AnyWithId(doc) : AnyCell(doc);
        if (!node) return "nic";
        const char* name = Pick({"div", "span", "td", "th", "tr", "table", "input", "textarea", "container", "attachment", "template"});
        std::string what = Describe("zmiana nazwy", node) + " na " + name;
        node.set_name(name);
        return what;
      }
    }
  }

  std::mt19937_64 random_;
};

// The mutant with the checksum it now has; a tree whose checksum cannot be computed keeps the
// old one (the tool refuses it on the same grounds).
std::string WithCorrectChecksum(pugi::xml_document& doc) {
  try {
    // Without an element whose id is crc, nothing is written. Otherwise the checksum is recomputed
    // over the mutated tree, so the tool's checksum test passes and deeper code is reached. If
    // GetCRC throws, the sample's old value stays.
    if (pugi::xml_node crc = FindNodeById(doc, "crc")) wzt::SetNodeValue(crc, wzt::GetCRC(doc));
  } catch (const std::exception&) {
  }
  return wzt::SaveXmlToString(doc);
}

// ---- Runs ----------------------------------------------------------------------------------------

enum class Outcome { Fine, Crashed, SanitizerReport, Hung };

Outcome RunTool(const std::string& tool, const std::vector<std::string>& args, const fs::path& folder) {
  // Both files are truncated on each run, so reading them afterwards sees only that run's output.
  const fs::path out = folder / "wyjscie.txt", err = folder / "bledy.txt";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {tool};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv needs mutable char pointers; all stays alive until posix_spawn has copied them.
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so WZT must be a path to the executable.
  const int spawned = posix_spawn(&pid, tool.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // Failing to start the tool ends the whole program with the same code 2 as wrong arguments.
  if (spawned != 0) {
    std::cerr << "Nie można uruchomić " << tool << "\n";
    std::exit(2);
  }
  const auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
  int status = 0;
  // waitpid with WNOHANG returns 0 while the child is still running.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return Outcome::Hung;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::string errors = ReadAll(err);
  // A sanitizer report counts even if the run also ended by a signal, since this check comes
  // first.
  if (errors.find("Sanitizer") != std::string::npos || errors.find("runtime error:") != std::string::npos)
    return Outcome::SanitizerReport;
  // Any normal exit, whatever its code, is Fine: refusals and failed checks are expected on
  // mutants.
  return WIFSIGNALED(status) ? Outcome::Crashed : Outcome::Fine;
}

struct Tally {
  // opened counts "budzet" runs that ended Fine and wrote something to standard output.
  long mutants = 0, runs = 0, crashed = 0, sanitizer = 0, hung = 0, opened = 0;
};

// Every command on one mutant; a run that crashed keeps its mutant beside the others.
void RunCommands(const std::string& tool, const fs::path& folder, const fs::path& mutant, long number,
                 const std::string& mutation, Tally& tally) {
  const std::string file = mutant.string();
  // The "dodaj-zadanie" command gets this copy, refreshed from the mutant just before it runs.
  // Whatever it writes never reaches the file the other commands and the kept copy use.
  const fs::path copy = folder / "kopia.wzt";
  const std::vector<std::vector<std::string>> commands = {
      {"sprawdz", file},
      {"weryfikuj", file},
      {"budzet", file, "1"},
      {"drukuj", file, (folder / "wydruk.pdf").string(), "--proba"},
      {"dodaj-zadanie", copy.string()},
      {"eksport", file, "1", (folder / "budzet.xlsx").string()},
  };
  for (const auto& command : commands) {
    if (command[0] == "dodaj-zadanie") fs::copy_file(mutant, copy, fs::copy_options::overwrite_existing);
    const Outcome outcome = RunTool(tool, command, folder);
    ++tally.runs;
    // Only Fine runs of "budzet" are counted, and only when their stdout file is not empty.
    if (command[0] == "budzet" && outcome == Outcome::Fine && !ReadAll(folder / "wyjscie.txt").empty()) ++tally.opened;
    if (outcome == Outcome::Fine) continue;
    (outcome == Outcome::Crashed ? tally.crashed : outcome == Outcome::Hung ? tally.hung : tally.sanitizer)++;
    const fs::path kept = folder / ("awaria-" + std::to_string(number) + ".wzt");
    // Several failing commands on one mutant overwrite the same kept file with the same bytes.
    fs::copy_file(mutant, kept, fs::copy_options::overwrite_existing);
    std::cout << "AWARIA: " << command[0] << " na " << kept.string() << " (" << mutation << ")\n"
              << ReadAll(folder / "bledy.txt").substr(0, 2000) << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Takes three or four arguments after the program name.
  if (argc < 4 || argc > 5) {
    std::cerr << "Użycie: wzt_structure_mutants WZT FOLDER LICZBA [ZIARNO]\n";
    return 2;
  }
  const std::string tool = argv[1];
  const fs::path folder = argv[2];
  // std::stol and std::stoull throw on non-numeric text, which ends the program.
  const long count = std::stol(argv[3]);
  // START defaults to 1.
  const std::uint64_t start = argc == 5 ? std::stoull(argv[4]) : 1;
  fs::create_directories(folder);
  // Both samples are built once and reused as the starting point of every mutant.
  const std::array<std::string, 2> samples = {SavedSample(folder / "nowy.wzt", false),
                                              SavedSample(folder / "wypelniony.wzt", true)};
  Tally tally;
  const fs::path mutant = folder / "mutant.wzt";
  for (long i = 0; i < count; ++i) {
    // Seed = START × 1000003 + i, e.g. START 1, i 5 gives 1000008. Different STARTs give distinct
    // seeds while COUNT stays below 1000003.
    Mutator mutator(start * 1000003 + static_cast<std::uint64_t>(i));
    pugi::xml_document doc;
    // Even-numbered mutants come from the new sample, odd-numbered ones from the filled sample.
    wzt::LoadXmlFromBytes(doc, samples[static_cast<std::size_t>(i % 2)]);
    const std::string mutation = mutator.Mutate(doc);
    // mutant.wzt is overwritten each time; only mutants that made a run fail are copied away.
    WriteAll(mutant, WithCorrectChecksum(doc));
    ++tally.mutants;
    RunCommands(tool, folder, mutant, i, mutation, tally);
    // Prints progress every hundred mutants, with failures of all three kinds added together.
    if ((i + 1) % 100 == 0) std::cout << "... " << i + 1 << " mutantów, awarii " << tally.crashed + tally.sanitizer + tally.hung << std::endl;
  }
  std::cout << "Mutantów: " << tally.mutants << ", uruchomień: " << tally.runs << ", otwartych przez „budzet”: "
            << tally.opened << "; awarii (sygnał): " << tally.crashed << ", zgłoszeń sanitizera: " << tally.sanitizer
            << ", zawieszeń: " << tally.hung << "\n";
  // Hangs and sanitizer reports count as crashes for the exit code.
  return tally.crashed + tally.sanitizer + tally.hung == 0 ? 0 : 1;
}
