#include "app/PolishSystemLocale.hpp"

#include <QStringList>

namespace wzt::app {

// Numbers with a decimal comma and a space between thousands, money in "zł", dates "yyyy-MM-dd"
// and 24-hour times; everything else as Polish has it.
QVariant PolishSystemLocale::query(QueryType type, QVariant) const {
  switch (type) {
    case LanguageId: return static_cast<uint>(QLocale::Polish);
    case TerritoryId: return static_cast<uint>(QLocale::Poland);
    case DecimalPoint: return QString(",");
    case GroupSeparator: return QString(" ");
    case DateFormatShort: return QString("yyyy-MM-dd");
    case DateFormatLong: return QString("d MMMM yyyy");
    case TimeFormatShort: return QString("hh:mm");
    case TimeFormatLong: return QString("hh:mm:ss");
    case DateTimeFormatShort: return QString("yyyy-MM-dd hh:mm");
    case DateTimeFormatLong: return QString("d MMMM yyyy hh:mm:ss");
    case AMText:
    case PMText: return QString("");
    case CurrencySymbol: return QString("zł");
    case UILanguages: return QStringList{"pl-PL"};
    default: return {};  // the Polish locale's own
  }
}

QLocale PolishSystemLocale::fallbackLocale() const { return QLocale(QLocale::Polish, QLocale::Poland); }

}  // namespace wzt::app
