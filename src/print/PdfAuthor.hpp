#pragma once
#include <QByteArray>
#include <QString>

namespace wzt::print {

// Qt's PDF writer of this Qt generation names no author. The author is added to a finished PDF
// as an incremental update: copies of its information dictionary and of its XMP metadata that
// name the author replace the old ones, so that both keep saying the same, as PDF/A asks. A PDF
// not laid out the way Qt writes it, or an empty author, leaves the bytes as they are.
QByteArray WithAuthor(const QByteArray& pdf, const QString& author);

}  // namespace wzt::print
