/*
 * Turns a snapshot of the window's situation into the enabled state of the command actions. The
 * constructor disables print, preview and export until the first Apply; each Apply then sets every
 * action it lists from the snapshot alone, keeping no state between idle passes.
 */
#include "app/CommandEnabling.hpp"

#include "app/PageLayout.hpp"
#include "app/WindowActions.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace wzt::app {
namespace {

bool HasSelection(QWidget* field) {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return edit->hasSelectedText();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) return memo->textCursor().hasSelection();
  return false;
}

}  // namespace

CommandEnabling::CommandEnabling(const WindowActions& actions) : actions_(actions) {
  for (QAction* action : {actions.Preview, actions.TestPrint, actions.Print, actions.ExportBudget})
    action->setEnabled(false);
}

void CommandEnabling::Apply(const Situation& now) const {
  const bool editPage = now.editingShown;
  // A line edit counts as a text field even when IsTextField does not take it.
  const bool textField = IsTextField(now.field) || qobject_cast<QLineEdit*>(now.field);
  actions_.Open->setEnabled(editPage);
  for (QAction* action : {actions_.Copy, actions_.Cut, actions_.SelectAll, actions_.NotApplicable})
    action->setEnabled(editPage && textField);
  // Paste also needs text on the system clipboard; an empty clipboard disables it.
  actions_.Paste->setEnabled(editPage && textField && !QApplication::clipboard()->text().isEmpty());
  // Clear needs an actual selection in the field, not just a focused text field.
  actions_.Clear->setEnabled(editPage && HasSelection(now.field));
  actions_.Save->setEnabled(now.document && now.modified);
  for (QAction* action : {actions_.SaveAs, actions_.Verify, actions_.ExportBudget}) action->setEnabled(now.document);
  for (QAction* action : {actions_.Print, actions_.TestPrint, actions_.Preview})
    action->setEnabled(now.document && now.printingAvailable);
}

}  // namespace wzt::app
