#pragma once
// A headless form that remembers what the document asked of the window: the page shown, the
// navigation sounds, the budget grid rebuilds and the project schedule mark.
#include "core/form/Page.hpp"
#include "core/headless/HeadlessForm.hpp"

namespace wzt {

class RecordingForm : public HeadlessForm {
 public:
  void ShowPage(Page page) override { currentPage = page; }
  void PlayNavigationSound() override { ++navigationSounds; }
  void RebuildBudgetGrid() override { ++budgetGridRebuilds; }
  void MarkProjectScheduleForRebuild() override { projectScheduleMarked = true; }

  Page currentPage = Page::Welcome;
  int navigationSounds = 0;
  int budgetGridRebuilds = 0;
  bool projectScheduleMarked = false;
};

}  // namespace wzt
