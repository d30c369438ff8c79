/*
 * Maps the numeric status codes, which match the VerificationStatus values, to their status texts
 * for display.
 */
#include "core/verification/VerificationEntry.hpp"

namespace wzt {

std::string_view VerificationStatusText(int status) {
  switch (status) {
    case 0: return "Wniosek nie został jeszcze zweryfikowany.";
    case 1: return "Trwa weryfikacja...";
    case 2: return "Weryfikacja zakończona sukcesem.";
    case 3: return "Weryfikacja zakończona z błędami.";
    default: return "Nieznany kod statusu!";
  }
}

}  // namespace wzt
