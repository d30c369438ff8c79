#pragma once
#include <QString>

class QLabel;
class QStatusBar;

namespace wzt::app {

// The two panels of the status bar: the program's version on the left (235 pixels, wider when its text needs it), and the
// hints of whatever the mouse points at or the keyboard is in (400 pixels and the rest). Both
// stay shown while a hint is shown: a hint goes into its panel, never over the version. When the
// hint is cleared the panel shows its standing text again.
class StatusPanels {
 public:
  StatusPanels(QStatusBar& bar, const QString& versionText);

  // The text the hint panel shows while no hint is shown.
  void SetStandingText(const QString& text);

  QLabel& VersionPanel() const { return *version_; }
  QLabel& HintPanel() const { return *hint_; }

 private:
  void ShowHint(const QString& hint);

  QLabel* version_;
  QLabel* hint_;
  QString standing_;
  bool hintShown_ = false;
};

}  // namespace wzt::app
