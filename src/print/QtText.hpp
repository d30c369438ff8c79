#pragma once
#include <QString>
#include <QUtf8StringView>
#include <string_view>

namespace wzt {

// A text of the core (UTF-8) as Qt's string: the one converter of the window and the print.
inline QString ToQt(std::string_view text) { return QUtf8StringView(text).toString(); }

}  // namespace wzt
