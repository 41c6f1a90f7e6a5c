// Checks any text as the date of an update request. What the server relies on: only a whole
// "yyyy-mm-dd hh:mm:ss" passes, and the date two days earlier is one as well, never later.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "producer/TimestampText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> checked = producer::RequestTimestamp(input);
  if (!checked) return 0;
  if (*checked != input || checked->size() != 19) std::abort();
  const std::string earlier = producer::DaysBefore(*checked, 2);
  if (!producer::RequestTimestamp(earlier) || earlier > *checked) std::abort();
  return 0;
}
