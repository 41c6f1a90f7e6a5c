/*
 * Asks an Ok/Cancel question over the current term and, on Ok, deletes it through the handbook,
 * returning the handbook's own result.
 */
#include "browse/DeleteTerm.h"

#include <optional>

#include "core/Handbook.h"
#include "platform/ApplicationTitle.h"
#include "platform/MessageBoxes.h"

namespace browse {

bool DeleteCurrentTerm(core::Handbook& handbook) {
  // Read before the box opens, so this key decides which term goes.
  const std::optional<std::int32_t> key = handbook.CurrentKey();
  if (!key) return false;
  const platform::MessageAnswer answer =
      platform::Boxes().Ask(kDeleteQuestion, platform::ApplicationTitle(), platform::MessageButtons::OkCancel,
                            platform::MessageIcon::Question);
  if (answer != platform::MessageAnswer::Ok) return false;
  return handbook.DeleteTerm(*key);
}

}  // namespace browse
