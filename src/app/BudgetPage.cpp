#include "app/BudgetPage.hpp"

#include "app/CellEditor.hpp"
#include "app/PageLayout.hpp"
#include "app/QtFormHost.hpp"
#include "core/form/FormDescription.hpp"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <algorithm>
#include <stdexcept>

namespace wzt::app {
namespace {

constexpr int kMinimumCostsHeight = 300;

// The document's view of one of the two tables; the cost table's control owns the page.
class QtBudgetTableControl : public QtControl {
 public:
  QtBudgetTableControl(QtFormHost& host, std::string name, QWidget* widget, ExtendedGridAccess& table)
      : QtControl(host, ControlKind::ExtendedGrid, std::move(name), widget), table_(table) {}
  ExtendedGridAccess* ExtendedGrid() override { return &table_; }
  void Own(std::unique_ptr<BudgetPage> page) { page_ = std::move(page); }
  ~QtBudgetTableControl() override {
    if (page_ && host_.Budget == page_.get()) host_.Budget = nullptr;
  }

 private:
  ExtendedGridAccess& table_;
  std::unique_ptr<BudgetPage> page_;
};

// The budget's rows are defined for names in a narrow font of 8 points, a point under the usual
// font of the window. The grid keeps that point under the window's font, so a person who sets a
// larger font reads the budget larger too; its rows and columns grow in the view to hold the texts.
void UseBudgetFont(GridWidget& grid) {
  constexpr double kSmallestPoints = 8;
  QFont font = grid.font();
  font.setFamily("Liberation Sans");
  font.setPointSizeF(std::max(kSmallestPoints, QApplication::font().pointSizeF() - 1));
  grid.setFont(font);
}

void GiveDateButtons(GridWidget& grid, QtFormHost& host) {
  grid.Editor().DateButtonClicked = [&host](QLineEdit* field, QWidget* button) {
    emit host.DateButtonClicked(field, button);
  };
}

}  // namespace

QSize BudgetGridWidget::sizeHint() const {
  const QScrollArea* area = EnclosingWidget<QScrollArea>(*this);
  const int pageHeight = area ? area->viewport()->height() : 0;
  return {GridWidget::sizeHint().width(), std::max(kMinimumCostsHeight, pageHeight * 3 / 4)};
}

void BudgetGridWidget::showEvent(QShowEvent* event) {
  GridWidget::showEvent(event);
  QScrollArea* area = EnclosingWidget<QScrollArea>(*this);
  QWidget* page = area ? area->viewport() : nullptr;
  if (page == watchedPage_) return;
  if (watchedPage_) watchedPage_->removeEventFilter(this);
  watchedPage_ = page;
  if (page) page->installEventFilter(this);
  updateGeometry();
}

bool BudgetGridWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedPage_ && event->type() == QEvent::Resize) updateGeometry();
  return GridWidget::eventFilter(watched, event);
}

BudgetPage::BudgetPage(QtFormHost& host) : costs_(new BudgetGridWidget), summary_(new GridWidget) {
  tables_ = std::make_unique<BudgetTables>(costs_->Grid(), summary_->Grid(), host);
  for (GridWidget* grid : {static_cast<GridWidget*>(costs_.data()), summary_.data()}) {
    UseBudgetFont(*grid);
    GiveDateButtons(*grid, host);
  }
  // The number and the name of a cost stay in view while its amounts scroll; the texts of the
  // names, calculations, documents and remarks share the window's width where there is room.
  costs_->SetFrozenColumns(2);
  costs_->SetFillsWidth(true, {1, 2, 3});
  summary_->SetFillsWidth(true, {3});
}

BudgetPage::~BudgetPage() {
  // A summary widget no page took is still ours.
  if (summary_ && !summary_->parent()) delete summary_.data();
  if (costs_ && !costs_->parent()) delete costs_.data();
}

bool TakesBudgetTable(const ControlSpec& entry) { return IsBudgetTableName(entry.Name); }

BuiltControl BuildBudgetTable(const ControlSpec& entry, QtFormHost& host) {
  if (entry.Name == kBudgetCostsName) {
    auto page = std::make_unique<BudgetPage>(host);
    BudgetGridWidget* widget = page->CostsWidget();
    auto control = std::make_unique<QtBudgetTableControl>(host, entry.Name, widget, page->Tables().CostsAccess());
    host.Budget = page.get();
    control->Own(std::move(page));
    return {std::move(control), widget};
  }
  if (!host.Budget) throw std::logic_error("The budget summary comes before its cost table");
  GridWidget* widget = host.Budget->SummaryWidget();
  return {std::make_unique<QtBudgetTableControl>(host, entry.Name, widget, host.Budget->Tables().SummaryAccess()),
          widget};
}

}  // namespace wzt::app
