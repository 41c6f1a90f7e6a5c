#pragma once
// What a start asks of the program: come to the front, show a term's card, look up the selection,
// or switch the selection watch. A later start hands it to the running program as a few bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct LookupRequest {
  enum class Kind { Raise, Show, Popup, WatchOn, WatchOff, Term };
  Kind kind = Kind::Raise;
  // UTF-8. Show: the text looked up; Popup: the same, or empty for the selection; Term: a hit of
  // the desktop's search, "KEY:SECTION" (TermId).
  std::string text;

  bool operator==(const LookupRequest&) const = default;
};

// The longest text a look-up takes, in bytes of UTF-8; a longer one is cut at a character's end.
inline constexpr std::size_t kLookupTextBytes = 1024;

std::string EncodeRequest(const LookupRequest& request);
// None for bytes that no start of the program sends.
std::optional<LookupRequest> DecodeRequest(std::string_view bytes);

// The text of a korvand: link (korvand:гастрит, korvand://%D0%B3...), percent signs decoded; none
// when `argument` is no such link.
std::optional<std::string> LinkText(std::string_view argument);

// A term as the desktop's search names it, and back; none for anything else.
std::string TermId(std::int32_t key, std::int32_t section);
struct TermOfId {
  std::int32_t key;
  std::int32_t section;
};
std::optional<TermOfId> TermIdParts(std::string_view id);

// The text as a look-up takes it: runs of blanks (line ends too) as one space, none at the ends,
// cut to kLookupTextBytes.
std::string LookupText(std::string_view utf8);

}  // namespace app
