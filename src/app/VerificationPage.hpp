#pragma once
#include "core/verification/VerificationEntry.hpp"

#include <QAbstractListModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <QWidget>
#include <vector>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;

namespace wzt::app {

// The entries of the verification list as a model: a list of several hundred entries stays fast
// to add to, scroll and filter, where a widget per entry would not.
class VerificationEntries : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  struct Shown {
    VerificationEntry Entry;
    QString Title;  // empty when the entry has no title worth showing
    QString Text;   // with plain line breaks
    // The height measured at a width, kept until the width changes.
    mutable int MeasuredWidth = -1;
    mutable int Height = 0;
  };

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void Add(const VerificationEntry& entry);
  void Clear();
  // Takes every entry out of the list but the errors.
  void KeepOnlyErrors();
  const Shown& At(int row) const { return shown_[static_cast<std::size_t>(row)]; }
  int Count(EntryKind kind) const;

 private:
  std::vector<Shown> shown_;
};

// Paints one entry: its icon, the title in bold, the wrapped text and, for an entry that leads to
// a field, the line that says so, on a light red (errors) or light yellow panel with a vertical
// gradient and rounded corners.
class VerificationEntryPainter : public QStyledItemDelegate {
 public:
  VerificationEntryPainter(const VerificationEntries& entries, QWidget& view);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  struct Lines {
    QRect title, text, link;
  };
  // Where the labels go inside an entry panel of the given width, starting at its top.
  Lines LayOut(const VerificationEntries::Shown& shown, int width) const;
  int HeightAt(const VerificationEntries::Shown& shown, int width) const;
  int TextHeight(const QString& text, int labelWidth) const;
  const QPixmap& IconOf(EntryKind kind) const;

  const VerificationEntries& entries_;
  QWidget& view_;
  QFont bold_;
  QPixmap informationIcon_;
  QPixmap errorIcon_;
  // Wrapped heights of the texts met so far, at the label width they were measured at.
  mutable QHash<QString, int> textHeights_;
  mutable int measuredLabelWidth_ = -1;
};

// Page 10 of the main notebook: the button that starts the full verification, its status and
// progress, the counters, and the list of entries; a click on an entry about a field leads to it.
class VerificationPage : public QWidget {
  Q_OBJECT
 public:
  explicit VerificationPage(QWidget* parent = nullptr);

  VerificationStatus Status() const { return status_; }
  // A new status: its text on the page (and to whoever listens); status 0 empties the list.
  void SetStatus(VerificationStatus status);

  void StartProgress(int maximum);
  void StepProgress();
  void FillProgress();
  void Add(const VerificationEntry& entry);
  // The counters from the entries now listed.
  void UpdateCounts();
  // Shows what was done since the last look: the progress, the counters and the end of the list.
  void FollowEntries();
  void ScrollToTop();
  // The "Pokaż tylko błędy" button: the correct entries leave the list, the counters stay.
  void ShowOnlyErrors();

  const VerificationEntries& Entries() const { return *entries_; }
  QListView& List() const { return *list_; }
  QPushButton& VerifyButton() const { return *verify_; }
  // While a verification runs the page takes no clicks: neither its buttons nor its entries.
  void SetRunning(bool running);

 signals:
  void VerifyClicked();
  void StatusTextChanged(const QString& text);
  // An entry followed: its field or table, the task it was made in and, for a table's cell, the
  // cell it names (-1 otherwise).
  void GoToField(const QString& baseName, int task, int row, int column);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateCounters();
  void EntryClicked(const QModelIndex& index);
  void PointAt(const QModelIndex& index);

  VerificationStatus status_ = VerificationStatus::NotVerified;
  VerificationEntries* entries_;
  QPushButton* verify_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* errorCount_ = nullptr;
  QLabel* correctCount_ = nullptr;
  QLabel* allCount_ = nullptr;
  QPushButton* onlyErrors_ = nullptr;
  QListView* list_ = nullptr;
  int steps_ = 0;  // taken since the progress started
};

}  // namespace wzt::app
