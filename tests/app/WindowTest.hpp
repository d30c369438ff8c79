#pragma once
// What every window test holds: one main window over scripted dialogs, and a scratch folder.
#include "app/MainWindow.hpp"
#include "app/QtFormHost.hpp"
#include "app/ScriptedDialogs.hpp"

#include <QLineEdit>
#include <QObject>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class WindowTest : public QObject {
 protected:
  enum class Shown { Exposed, Active };

  // A new main window over fresh scripted dialogs, shown at the given size (its own when none is
  // given), exposed or, for tests of the keyboard focus, active.
  void OpenWindow(QSize size = {}, Shown shown = Shown::Exposed) {
    auto dialogs = std::make_unique<wzt::app::ScriptedDialogs>();
    dialogs_ = dialogs.get();
    window_ = std::make_unique<wzt::app::TMain>(std::move(dialogs));
    if (size.isValid()) window_->resize(size);
    window_->show();
    if (shown == Shown::Active) {
      window_->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    } else {
      QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
  }

  wzt::app::TMain& Window() { return *window_; }
  QString File(const char* name) { return folder_.filePath(name); }

  // A widget of the window by its object name, and a form field by its base name: a missing one
  // ends the test at once with its name.
  template <typename Widget = QWidget>
  Widget* Find(const QString& name) {
    auto* widget = Window().findChild<Widget*>(name);
    if (!widget) qFatal("no widget %s", qPrintable(name));
    return widget;
  }
  template <typename Widget>
  Widget* Field(const char* baseName) {
    auto* widget = qobject_cast<Widget*>(Window().Host().WidgetOf(baseName));
    if (!widget) qFatal("no field %s", baseName);
    return widget;
  }
  QLineEdit* Edit(const char* baseName) { return Field<QLineEdit>(baseName); }

  wzt::app::ScriptedDialogs* dialogs_ = nullptr;
  std::unique_ptr<wzt::app::TMain> window_;
  QTemporaryDir folder_;
};
