#pragma once
#include <string>
#include <string_view>

// The texts the field checks and key filters show, word for word as users of the program know
// them, misspellings included.
namespace wzt {

// The not-applicable value that may stand in any field instead of a value.
inline constexpr std::string_view kNieDotyczy = "(Nie dotyczy)";

// Title of the error notification of a failed check and of a refused grid value.
inline constexpr std::string_view kVerificationErrorTitle = "Błąd weryfikacji!";
// Title of the typing hints.
inline constexpr std::string_view kHintTitle = "Wskazówka";

// Identifiers.
inline constexpr std::string_view kNipMessage =
    "To nie jest prawidłowy NIP!\r\nPrawidłowy NIP zawiera dokładnie 10 cyfr, opcjonalnie rozdzielonych spacjami "
    "lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną.";
inline constexpr std::string_view kRegonMessage =
    "To nie jest prawidłowy REGON!\r\nPrawidłowy REGON zawiera 9 lub 14 cyfr, opcjonalnie rozdzielonych spacjami "
    "lub znakami \"-\". Ostatnia cyfra jest sumą kontrolną.";
inline constexpr std::string_view kKrsMessage =
    "To nie jest prawidłowy numer KRS!\r\nPrawidłowy numer KRS zawiera dokładnie 10 cyfr, z czego pierwsze trzy są "
    "zawsze zerami.";
inline constexpr std::string_view kIbanMessage =
    "To nie jest prawidłowy numer polskiego rachunku bankowego!\r\nPrawidłowy numer powinien składać się z 26 cyfr "
    "(opcjonalnie rozdzielonych spacjami), plus opcjonalny kod Polski \"PL\" na początku.";

// The registry number at the fund: the check's message and the two typing hints share the line
// that spells out the pattern "22Q1234A8".
inline constexpr std::string_view kDorvaNoPatternLine =
    "Prawidłowy numer rejestru DORVA składa się z dużych liter i cyfr, wg schematu "
    "dwie cyfry, litera, cztery cyfry, litera, cyfra (np. 22Q1234A8).";
inline const std::string kDorvaNoMessage =
    "To nie jest prawidłowy numer rejestru DORVA!\r\n" + std::string(kDorvaNoPatternLine);
inline const std::string kDigitExpectedHint = "Oczekiwano cyfry!\r\n" + std::string(kDorvaNoPatternLine);
inline const std::string kLetterExpectedHint = "Oczekiwano litery!\r\n" + std::string(kDorvaNoPatternLine);
inline constexpr std::string_view kDorvaNoValidHint = "Numer DORVA jest prawidłowy.";

// Value formats.
inline constexpr std::string_view kCashMessage =
    "To nie jest prawidłowa kwota pieniężna!\r\nPrawidłowa kwota pieniężna ma ma format \"9 999,00\", plus "
    "opcjonalnie \"zł\" lub \"PLN\".";
inline constexpr std::string_view kPercentMessage =
    "To nie jest prawidłowy zapis procentów!\r\nprawidłowy zapis procentów składa się ze cyfr, spacji i znaku \",\", "
    "może też zawierać znak \"-\" na początku oraz znak \"%\" na końcu.";
inline constexpr std::string_view kDateMessage =
    "To nie jest prawidłowa data!\r\nPrawidłowa data składa się z trzech grup cyfr i dwóch separatorów \"-\", w "
    "formacie \"RRRR-MM-DD\".";
inline constexpr std::string_view kPhoneMessage =
    "To nie jest prawidłowy numer telefoniczny!\r\nPrawidłowy numer telefoniczny składa się ze cyfr i spacji, może "
    "też zawierać znak \"+\" na początku.";
inline constexpr std::string_view kEmailMessage =
    "To nie jest prawidłowy adres e-mail!\r\nPrawidłowy adres e-mail ma format \"user@example.com\".";
inline constexpr std::string_view kWebAddressMessage =
    "To nie jest prawidłowy adres strony internetowej!\r\nPrawidłowy adres strony internetowej ma ma format "
    "\"http://domena.tld\" plus opcjonalnie nazwę podstrony.";
inline constexpr std::string_view kPostalCodeMessage =
    "To nie jest prawidłowy kod pocztowy!\r\nPrawidłowy kod pocztowy ma format \"XX-XXX\", gdzie X to cyfry od 0 "
    "do 9.";
inline constexpr std::string_view kDateFormatHint = "prawidłowy format Daty to \"RRRR-MM-DD\"";

// A character that the application file cannot store (it would come back as "?").
inline constexpr std::string_view kUnstorableCharHint =
    "Tego znaku nie można zapisać we wniosku!\r\nDozwolone są znaki strony kodowej Windows-1250, w tym wszystkie "
    "polskie litery.";

// The command that inserts the not-applicable value.
inline constexpr std::string_view kEditNieDotyczyCaption = "Wstaw \"(Nie dotyczy)\"";
inline constexpr std::string_view kEditNieDotyczyHint = "Wstawia tekst \"(Nie dotyczy)\" do aktualnego pola.";
inline constexpr std::string_view kEditNieDotyczyQuestion =
    "Aktualna kontrolka nie jest pusta!\r\nCzy na pewno chcesz wypełnić ją tekstem \"(Nie dotyczy)\"?";

}  // namespace wzt
