#include "cli/Command.hpp"
#include "cli/Commands.hpp"

#include "core/text/CharSets.hpp"
#include "core/validation/FieldChecks.hpp"

#include <algorithm>
#include <iterator>

namespace wzt::cli {
namespace {

struct NamedKind {
  std::string_view name;
  ValueKind kind;
};

constexpr NamedKind kKinds[] = {
    {"nip", ValueKind::NIP},         {"regon", ValueKind::REGON},    {"krs", ValueKind::KRS},
    {"dorva", ValueKind::DorvaNo},   {"iban", ValueKind::IBAN},      {"kwota", ValueKind::Cash},
    {"procent", ValueKind::Percent}, {"data", ValueKind::Date},      {"telefon", ValueKind::Phone},
    {"email", ValueKind::Email},     {"www", ValueKind::WebAddress}, {"kod-pocztowy", ValueKind::PostalCode},
};

std::string KindNames() {
  std::string names;
  for (const NamedKind& named : kKinds) names += (names.empty() ? "" : ", ") + std::string(named.name);
  return names;
}

ValueKind KindNamed(std::string_view name) {
  const auto* found =
      std::find_if(std::begin(kKinds), std::end(kKinds), [&](const NamedKind& named) { return named.name == name; });
  if (found == std::end(kKinds))
    throw UnusableInput{"Nieznany rodzaj wartości „" + std::string(name) + "”. Rodzaje: " + KindNames() + "."};
  return found->kind;
}

// One line per text: "OK" (with the value in its display form, tab-separated, where it has one)
// or the check's message. The text is trimmed as a field would trim it, but neither an empty text
// nor "(Nie dotyczy)" is let through: the tool checks values, not fields.
int RunCheckValue(const Args& args, std::ostream& out, std::ostream&) {
  if (args.size() < 2) throw UnusableInput{"Podaj rodzaj wartości (" + KindNames() + ") i co najmniej jeden tekst."};
  const ValueKind kind = KindNamed(args.front());
  const CalendarDate today = Today();
  int status = kExitOk;
  for (auto text = args.begin() + 1; text != args.end(); ++text) {
    const ValueCheck check = CheckValue(kind, TrimmedEditText(*text), today);
    if (!check.valid) {
      out << OneLine(check.message) << '\n';
      status = kExitCheckFailed;
    } else if (check.displayText) {
      out << "OK\t" << *check.displayText << '\n';
    } else {
      out << "OK\n";
    }
  }
  return status;
}

}  // namespace

std::vector<Command> ValueCommands() {
  static const std::string summary = "sprawdza każdy TEKST jako wartość danego RODZAJU (" + KindNames() +
                                     "); dla każdego wypisuje OK (kwotę, procent i numer rachunku także w zapisie "
                                     "programu) albo komunikat błędu";
  return {
      {"sprawdz-wartosc", "check-value", "RODZAJ TEKST...", summary, RunCheckValue},
  };
}

}  // namespace wzt::cli
