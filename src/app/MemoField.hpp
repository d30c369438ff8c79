#pragma once
#include <QPlainTextEdit>
#include <functional>

namespace wzt::app {

// A multi-line field of the form. Text pasted or dropped into it passes FilterInserted first
// (set by the field's guard), as typed characters pass the guard's key filter.
class MemoField : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  std::function<QString(const QString&)> FilterInserted;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace wzt::app
