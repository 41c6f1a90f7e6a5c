/*
 * Reads tag values from an update document as a cursor moves forward through it. The first search
 * for each tag lists every place that tag occurs, and later reads only step past places behind the
 * position. ExtractTag relies on the position never moving back. A running total of extracted
 * lengths caps the copying work that overlapping values can cause.
 */
#include "exchange/UpdateCursor.h"

#include "exchange/UpdateDownloadError.h"
#include "text/KorStrUtils.h"

namespace exchange {
namespace {

constexpr std::string_view kLineBreak = "<br />";
constexpr std::string_view kLineBreakValue = "\n\r";

}  // namespace

std::string ExtractTag(std::string_view text, std::string_view name) {
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  return text::ReplaceAll(text::TextBetween(text, open, close), kLineBreak, kLineBreakValue);
}

// When no LF remains, the position stays where it is, so reading at the last line never runs past
// the text.
void UpdateCursor::DropLine() {
  const std::size_t end = text_.find('\n', position_);
  if (end != std::string_view::npos) position_ = end + 1;
}

void UpdateCursor::DropLines(int count) {
  for (int i = 0; i < count; ++i) DropLine();
}

bool UpdateCursor::BeginsWith(std::string_view prefix) const { return text::StartsWith(prefix, Rest()); }

std::size_t UpdateCursor::FirstFromHere(const std::string& marker) {
  auto found = places_.find(marker);
  if (found == places_.end()) {
    Places places;
    // The search resumes one byte past each hit, so overlapping occurrences are listed too.
    for (std::size_t at = text_.find(marker); at != std::string_view::npos; at = text_.find(marker, at + 1))
      places.at.push_back(at);
    found = places_.emplace(marker, std::move(places)).first;
  }
  Places& places = found->second;
  while (places.next < places.at.size() && places.at[places.next] < position_) ++places.next;
  return places.next < places.at.size() ? places.at[places.next] : std::string_view::npos;
}

std::string UpdateCursor::ExtractTag(std::string_view name) {
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  const std::size_t closeAt = FirstFromHere(close);
  if (closeAt == std::string_view::npos) return {};
  // As TextBetween on the rest: without an opening tag the value starts the tag's length into it.
  const std::size_t openAt = FirstFromHere(open);
  // For "<a>xy</a>" at position 0: the closing tag is at 5 and the opening tag at 0, so from is 3,
  // the length is 2, and the value is "xy".
  const std::size_t from = (openAt == std::string_view::npos ? position_ - 1 : openAt) + open.size();
  // An opening tag found after the closing one lands here and yields an empty value.
  if (closeAt <= from) return {};
  const std::size_t length = closeAt - from;
  extracted_ += length;
  if (extracted_ > text_.size())
    throw UpdateDownloadError("The values of the update document overlap beyond its size");
  return text::ReplaceAll(text_.substr(from, length), kLineBreak, kLineBreakValue);
}

}  // namespace exchange
