#pragma once
#include "app/ControlFactories.hpp"
#include "app/GridWidget.hpp"
#include "app/QtControls.hpp"
#include "core/budget/BudgetTables.hpp"

#include <QPointer>
#include <memory>

namespace wzt::app {

class QtFormHost;

// The cost table of the budget page: as high as three quarters of the page it stands on, at least
// 300 pixels, scrolling its rows under the fixed titles.
class BudgetGridWidget : public GridWidget {
  Q_OBJECT
 public:
  explicit BudgetGridWidget(QWidget* parent = nullptr) : GridWidget(parent) {}
  QSize sizeHint() const override;
  // As tall as it wishes, as narrow as any grid: a wide table scrolls inside, not the page.
  QSize minimumSizeHint() const override { return {GridWidget::minimumSizeHint().width(), sizeHint().height()}; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPointer<QWidget> watchedPage_;
};

// The task budget page: the cost table "BZ5_Grid" and the summary "BZ5_GridSmall", each a grid
// widget over the core's budget tables, recomputed after every committed cell, the totals going
// into the summary and into section B9 of period 1. Made with the cost table's control, which owns
// it; the summary's control takes its widget.
class BudgetPage {
 public:
  explicit BudgetPage(QtFormHost& host);
  ~BudgetPage();
  // The cost table's control, whose current name says which task's B9 fields take the totals.
  BudgetGridWidget* CostsWidget() const { return costs_; }
  GridWidget* SummaryWidget() const { return summary_; }
  BudgetTables& Tables() { return *tables_; }

 private:
  QPointer<BudgetGridWidget> costs_;
  QPointer<GridWidget> summary_;
  std::unique_ptr<BudgetTables> tables_;
};

// The factories of the two tables; the cost table comes first in the description.
bool TakesBudgetTable(const ControlSpec& entry);
BuiltControl BuildBudgetTable(const ControlSpec& entry, QtFormHost& host);

}  // namespace wzt::app
