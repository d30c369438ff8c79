/*
 * Works out where an attachment row's link leads: an ordinary link keeps its own target and
 * caption and is always available, while the schedule link takes page, caption, availability and
 * note from the UseAZ4 and UseBZ4 flags.
 */
#include "core/refresh/AttachmentLinkDestination.hpp"

#include "core/document/Configuration.hpp"
#include "core/form/FormDescription.hpp"

namespace wzt {

LinkDestination DestinationOf(const AttachmentLinkSpec& link) {
  if (!link.Schedule) return {true, link.Target, link.RowLabel, ""};
  const bool projectSchedule = ConfigItem("UseAZ4").AsBoolean();
  const bool taskSchedule = ConfigItem("UseBZ4").AsBoolean();
  const bool available = projectSchedule || taskSchedule;
  return {available, taskSchedule ? Page::BZ4 : Page::AZ4,
          projectSchedule ? "1. Harmonogram realizacji projektu" : "1. Harmonogram realizacji zadania",
          available ? "ZAŁĄCZNIK SKŁADANY OBLIGATORYJNIE" : "Ten załącznik nie jest składany w aktualnym konkursie"};
}

}  // namespace wzt
