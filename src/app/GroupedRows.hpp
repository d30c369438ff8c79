#pragma once
#include <QString>
#include <map>
#include <memory>
#include <string>

class QFormLayout;
class QTabWidget;
class QWidget;

namespace wzt {
struct ControlSpec;
}

namespace wzt::app {

class PeriodSheets;

// Rows of a page that stand together rather than one per line: the details of the chosen task
// type in a panel under its list, and the per-period tab sheets of sections B3 and B9.
class GroupedRows {
 public:
  GroupedRows();
  ~GroupedRows();
  // Places a control's row in its group; false for a control of no group, which the page places.
  bool Place(const ControlSpec& entry, QWidget* row, QFormLayout& form);

 private:
  QWidget* detailsPanel_ = nullptr;
  std::map<std::string, std::unique_ptr<PeriodSheets>, std::less<>> sheets_;  // by section, "B3" and "B9"
};

// The tab sheets of one per-period section: "B3_PageControl" with "B3_Sheet1" to "B3_Sheet5".
class PeriodSheets {
 public:
  PeriodSheets(std::string section, QFormLayout& form);
  void Place(int period, const std::string& suffix, const ControlSpec& entry, QWidget* row);

 private:
  void PlaceBeneficiaryField(QWidget& sheet, const std::string& suffix, const ControlSpec& entry, QWidget* row);
  void PlaceFinancingField(QWidget& sheet, const std::string& suffix, const ControlSpec& entry, QWidget* row);

  std::string section_;
  QTabWidget* tabs_;
};

// The page control of a section's period sheets within a page, or null.
QTabWidget* PeriodPageControl(QWidget& within, const char* section);

}  // namespace wzt::app
