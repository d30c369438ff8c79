/*
 * The window's commands come from one table: each row names a WindowActions member by member
 * pointer along with its object name, caption, shortcut, hint and icon. The constructor walks the
 * table, makes a QAction per row owned by the given object and stores it in that row's member. All
 * reads the members back in table order, and LockedWhilePrinting is that list without the budget
 * export.
 */
#include "app/WindowActions.hpp"

#include <QAction>
#include <QIcon>

namespace wzt::app {
namespace {

struct ActionEntry {
  // The pointer to member lets one loop fill each named field instead of eighteen hand-written
  // assignments.
  QAction* WindowActions::*member;
  const char* name;
  const char* caption;
  // An empty string means the command has no shortcut.
  const char* shortcut;
  const char* hint;
  // The toolbar's picture by its standard icon name, found in the desktop's icon theme or the
  // application's fallback theme; a command whose picture is missing shows its caption instead.
  const char* icon;
};

// Each of the 18 members appears in exactly one row; a member left out would stay null, and All
// would hand that null on. The row order is the order of All.
const ActionEntry kActions[] = {
    {&WindowActions::New, "NewWniosek", "&Nowy wniosek", "", "Tworzy nowy wniosek WZT", "document-new"},
    {&WindowActions::NewFromEarlier, "NewWniosekFromEarlier", "Nowy wniosek na podstawie...", "",
     "Tworzy nowy wniosek WZT z danymi wnioskodawcy (i zadaniami) z wcześniejszego wniosku", "document-new"},
    {&WindowActions::Open, "OpenWniosek", "&Otwórz wniosek", "Ctrl+O", "Otwiera istniejący plik wniosku WZT",
     "document-open"},
    {&WindowActions::Save, "SaveWniosek", "Zapi&sz wniosek", "Ctrl+S", "Zapisuje wniosek WZT.", "document-save"},
    {&WindowActions::SaveAs, "SaveWnisekAs", "&Zapisz wniosek jako...", "",
     "Zapisuje wniosek WZT w pliku o innej nazwie.", "document-save-as"},
    {&WindowActions::Preview, "PrintPreview", "&Podgląd wydruku", "", "Wyświetla podgląd wydruku.",
     "document-print-preview"},
    {&WindowActions::TestPrint, "TestPrint", "Wydruk próbny", "",
     "Pozwala na dokonanie próbnego wydruku dokumentu, nawet jeśli nie został on jeszcze zweryfikowany.", "printer"},
    {&WindowActions::Print, "PrintWniosek", "&Drukuj...", "Ctrl+P", "Drukuje wniosek WZT", "document-print"},
    {&WindowActions::Exit, "ExitApplication", "Za&kończ", "", "Zamyka aplikację.", ""},
    {&WindowActions::Cut, "EditCut", "&Wytnij", "Ctrl+X", "Wycina zaznaczenie i umieszcza je w schowku.", "edit-cut"},
    {&WindowActions::Copy, "EditCopy", "&Kopiuj", "Ctrl+C", "Kopiuje zaznaczenie i umieszcza je w schowku.",
     "edit-copy"},
    {&WindowActions::Paste, "EditPaste", "Wk&lej", "Ctrl+V", "Wstawia zawartość schowka.", "edit-paste"},
    {&WindowActions::Clear, "EditClear", "&Usuń", "Ctrl+Del", "Kasuje zaznaczenie.", "edit-delete"},
    {&WindowActions::SelectAll, "EditSelectAll", "&Zaznacz wszystko", "Ctrl+A", "Zaznacza całe pole.",
     "edit-select-all"},
    {&WindowActions::NotApplicable, "EditNieDotyczy", "W&staw \"(Nie dotyczy)\"", "Ctrl+N",
     "Wstawia tekst \"(Nie dotyczy)\" do aktualnego pola.", ""},
    {&WindowActions::SpellCheck, "EditSpellCheck", "Sprawdzaj pisownię", "",
     "Podkreśla błędnie zapisane słowa w polach tekstowych i tabelach.", ""},
    {&WindowActions::Verify, "EditVerify", "W&eryfikacja", "", "Weryfikuje poprawność dokumentu.", ""},
    {&WindowActions::ExportBudget, "ExportBudzetToExcel", "Eksportuj Budżet do Excela", "", "", ""},
};

}  // namespace

WindowActions::WindowActions(QObject& owner) {
  for (const ActionEntry& entry : kActions) {
    // The owner, not WindowActions, deletes the actions.
    auto* action = new QAction(QString::fromUtf8(entry.caption), &owner);
    action->setObjectName(entry.name);
    // Testing the first character skips empty shortcuts; the others are parsed from text such as
    // "Ctrl+O".
    if (*entry.shortcut) action->setShortcut(QKeySequence(entry.shortcut));
    // The hint serves as both status tip and tooltip; the budget export's is empty, so it shows
    // neither.
    action->setStatusTip(QString::fromUtf8(entry.hint));
    action->setToolTip(QString::fromUtf8(entry.hint));
    // A name missing from the icon theme yields an empty icon.
    if (*entry.icon) action->setIcon(QIcon::fromTheme(entry.icon));
    this->*entry.member = action;
  }
}

QList<QAction*> WindowActions::All() const {
  QList<QAction*> all;
  // Reads each member through the table, so the order matches it.
  for (const ActionEntry& entry : kActions) all << this->*entry.member;
  return all;
}

QList<QAction*> WindowActions::LockedWhilePrinting() const {
  QList<QAction*> locked = All();
  // The budget export stays usable while pages are printed.
  locked.removeOne(ExportBudget);
  return locked;
}

}  // namespace wzt::app
