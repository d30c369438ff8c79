#include "app/CommandGate.hpp"

#include "app/GridWidget.hpp"
#include "app/SlotEdge.hpp"

#include <QAction>
#include <QWidget>

namespace wzt::app {

bool CommandGate::CommitEditing() const { return EndCellEditing(window_); }

void CommandGate::Run(const std::function<void()>& command) const {
  if (CommitEditing()) CatchAtSlotEdge(&window_, command);
}

void CommandGate::Connect(QAction& action, std::function<void()> command) const {
  // The window, not the gate, is the context: the connection goes with the window's widgets.
  QObject::connect(&action, &QAction::triggered, &window_,
                   [gate = *this, command = std::move(command)] { gate.Run(command); });
}

}  // namespace wzt::app
