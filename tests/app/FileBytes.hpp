#pragma once
#include <QRegularExpression>
#include <QString>
#include <string>

// A saved application with the row heights of its tables masked: the window's list tables store
// heights measured with the screen's font once shown, the tool those of its fixed measure.
inline QString WithoutRowHeights(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
      .replace(QRegularExpression("height: \\d+px"), "height: ?");
}
