#pragma once
// The reading position in an update document. The document is walked line by line, and values
// are taken from the first matching tags at or after the position, wherever they stand.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// The text between the first "<name>" and the first "</name>" of `text` (TextBetween), with every
// "<br />" turned into LF followed by CR; empty when the closing tag is missing.
std::string ExtractTag(std::string_view text, std::string_view name);

class UpdateCursor {
 public:
  explicit UpdateCursor(std::string_view text) : text_(text) {}

  // Moves past the next LF; stays put when no LF is left.
  void DropLine();
  void DropLines(int count);
  // Case-sensitive.
  bool BeginsWith(std::string_view prefix) const;
  // ExtractTag(Rest(), name), found without searching the rest of the document again for every
  // value: the places of each tag are listed once, and the cursor only moves forward. Values that
  // overlap (a closing tag missing on its line and found lines later) may together take no more
  // than the document's size: beyond that throws UpdateDownloadError, as no sound document does.
  std::string ExtractTag(std::string_view name);
  std::string_view Rest() const { return text_.substr(position_); }
  std::size_t Position() const { return position_; }

 private:
  // Where one marker occurs in the whole text, in order, and the first entry that may still lie
  // at or after the position.
  struct Places {
    std::vector<std::size_t> at;
    std::size_t next = 0;
  };
  // The first place of `marker` at or after the position, npos when there is none.
  std::size_t FirstFromHere(const std::string& marker);

  std::string_view text_;
  std::size_t position_ = 0;
  std::map<std::string, Places, std::less<>> places_;
  std::size_t extracted_ = 0;
};

}  // namespace exchange
