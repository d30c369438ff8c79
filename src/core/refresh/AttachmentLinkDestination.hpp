#pragma once
#include "core/form/Page.hpp"

#include <string>

// Where a row's "patrz "Załączniki"" link leads in this competition, and what the row reads.
namespace wzt {

struct AttachmentLinkSpec;

struct LinkDestination {
  bool Available = true;  // false when the competition asks for no such attachment
  Page Target;
  std::string RowLabel;  // the row's caption, also read into the question before leaving
  std::string Note;      // said under the caption: whether the attachment must be enclosed
};

// The schedule link leads to the task's schedule when the competition asks for one (it wins),
// else to the project's; a competition with neither leaves the row disabled.
LinkDestination DestinationOf(const AttachmentLinkSpec& link);

}  // namespace wzt
