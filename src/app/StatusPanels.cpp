#include "app/StatusPanels.hpp"

#include <QLabel>
#include <QStatusBar>

namespace wzt::app {

StatusPanels::StatusPanels(QStatusBar& bar, const QString& versionText)
    : version_(new QLabel(versionText, &bar)), hint_(new QLabel(&bar)) {
  version_->setObjectName("StatusPanel0");
  // 235 pixels, or the width of the whole text where the font is wider.
  version_->setMinimumWidth(235);
  version_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  hint_->setObjectName("StatusPanel1");
  hint_->setMinimumWidth(400);
  // Permanent panels are not hidden by a status tip, which the bar would draw over ordinary
  // ones; the tip's text is shown in the hint panel instead.
  bar.addPermanentWidget(version_);
  bar.addPermanentWidget(hint_, 1);
  QObject::connect(&bar, &QStatusBar::messageChanged, hint_, [this](const QString& hint) { ShowHint(hint); });
}

void StatusPanels::SetStandingText(const QString& text) {
  standing_ = text;
  if (!hintShown_) hint_->setText(text);
}

void StatusPanels::ShowHint(const QString& hint) {
  hintShown_ = !hint.isEmpty();
  hint_->setText(hintShown_ ? hint : standing_);
}

}  // namespace wzt::app
