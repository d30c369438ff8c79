/*
 * Pasted or dropped text is rewritten by FilterInserted before Qt inserts it; without a filter or
 * text, nothing changes.
 */
#include "app/MemoField.hpp"

#include <QMimeData>

namespace wzt::app {

void MemoField::insertFromMimeData(const QMimeData* source) {
  if (!FilterInserted || !source || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
  QMimeData kept;
  kept.setText(FilterInserted(source->text()));
  QPlainTextEdit::insertFromMimeData(&kept);
}

}  // namespace wzt::app
