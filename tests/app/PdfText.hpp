#pragma once
#include <QProcess>
#include <QString>

// The text of a PDF as poppler reads it, white space simplified; empty when poppler is not
// installed.
inline QString PdfText(const QString& path) {
  QProcess process;
  process.start("pdftotext", {"-enc", "UTF-8", path, "-"});
  if (!process.waitForFinished(20000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}
