#pragma once
#include "core/view/PreviewZoom.hpp"
#include "print/PrintManager.hpp"

#include <QAbstractScrollArea>
#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;

namespace wzt::app {

// The scrolling view of one prepared page, at the zoom its page chooses, in a frame with a
// shadow on the workspace colour.
class PrintPreviewView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PrintPreviewView(QWidget* parent);
  void SetPage(const print::TPage* page);
  void SetZoomIndex(int index);
  PreviewGeometry Geometry() const;
  int Zoom() const { return ZoomOfIndex(zoomIndex_, Geometry()); }

 signals:
  void ZoomStepWanted(bool in);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollRanges(const PagePlacement& placement);
  const print::TPage* page_ = nullptr;
  int zoomIndex_ = kHundredPercentIndex;
};

// The preview's commands, each held by a member of its own like the window's (WindowActions); each
// keeps its command's name as its object name.
struct PreviewActions {
  QAction* Close = nullptr;
  QAction* FirstPage = nullptr;
  QAction* PrevPage = nullptr;
  QAction* NextPage = nullptr;
  QAction* LastPage = nullptr;
  QAction* ZoomPlus = nullptr;
  QAction* ZoomMinus = nullptr;
  // The zoom modes, checked while the zoom list shows theirs.
  QAction* ZoomWidth = nullptr;
  QAction* ZoomPage = nullptr;
  QAction* Zoom100 = nullptr;
};

// The "PrintPreview" page of the window: the prepared pages of the application, one at a time,
// with page navigation, the zoom list and its steps, and the command that closes it.
class PrintPreviewPage : public QWidget {
  Q_OBJECT
 public:
  explicit PrintPreviewPage(QWidget* parent = nullptr);
  ~PrintPreviewPage() override;

  // Shows new pages: the first page at 100 %, scrolled to the top left.
  void Open(std::unique_ptr<print::TPrintManager> manager);
  void Close();
  print::TPrintManager* Manager() const { return manager_.get(); }
  const PreviewActions& Actions() const { return actions_; }

  void ShowPage(int page);
  int CurrentPage() const { return currentPage_; }
  int ZoomIndex() const;
  void SetZoomIndex(int index);
  void ZoomIn();
  void ZoomOut();
  QString InfoText() const;
  PrintPreviewView& View() const { return *view_; }
  // The commands as the page stands: steps within the zoom list, pages within the document.
  void UpdateActions();

 signals:
  void CloseWanted();

 private:
  void CreateActions();

  std::unique_ptr<print::TPrintManager> manager_;
  PreviewActions actions_;
  QLabel* info_ = nullptr;
  QComboBox* zoom_ = nullptr;
  PrintPreviewView* view_ = nullptr;
  int currentPage_ = 0;
};

}  // namespace wzt::app
