/*
 * Turns a request into one byte message, a verb line followed by the text, and back, checking on
 * the way in that each kind carries the text it may. It also reads the text out of korvand: links,
 * writes and parses the "KEY:SECTION" term id, and normalizes look-up text. Decoded requests and
 * link texts both pass through LookupText, so text arriving by either path is collapsed and cut
 * the same way.
 */
#include "app/LookupRequest.h"

#include <array>
#include <charconv>
#include <utility>

namespace app {
namespace {

// Both directions read this table, so a kind with no entry here encodes to an empty string.
constexpr std::array<std::pair<LookupRequest::Kind, std::string_view>, 6> kVerbs = {{
    {LookupRequest::Kind::Raise, "raise"},
    {LookupRequest::Kind::Show, "show"},
    {LookupRequest::Kind::Popup, "popup"},
    {LookupRequest::Kind::WatchOn, "watch-on"},
    {LookupRequest::Kind::WatchOff, "watch-off"},
    {LookupRequest::Kind::Term, "term"},
}};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// UTF-8 continuation bytes have the form 10xxxxxx; a cut must not fall on one.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string EncodeRequest(const LookupRequest& request) {
  for (const auto& [kind, verb] : kVerbs)
    if (kind == request.kind) return std::string(verb) + "\n" + request.text;
  return {};
}

std::optional<LookupRequest> DecodeRequest(std::string_view bytes) {
  // The verb ends at the first newline; everything after it is the text, so "show\nfoo\nbar"
  // decodes to Show with "foo bar".
  const std::size_t lineEnd = bytes.find('\n');
  if (lineEnd == std::string_view::npos) return std::nullopt;
  const std::string_view verb = bytes.substr(0, lineEnd);
  for (const auto& [kind, name] : kVerbs) {
    if (name != verb) continue;
    LookupRequest request{kind, LookupText(bytes.substr(lineEnd + 1))};
    // A Term request is kept only when its normalized text parses as KEY:SECTION.
    if (kind == LookupRequest::Kind::Term) return TermIdParts(request.text) ? std::optional(request) : std::nullopt;
    // Show needs a text, Popup may have one, the others have none.
    if (kind == LookupRequest::Kind::Show ? request.text.empty()
                                          : kind != LookupRequest::Kind::Popup && !request.text.empty())
      return std::nullopt;
    return request;
  }
  return std::nullopt;
}

std::optional<std::string> LinkText(std::string_view argument) {
  constexpr std::string_view kScheme = "korvand:";
  if (argument.size() < kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (argument[i] != kScheme[i] && argument[i] != kScheme[i] - 'a' + 'A') return std::nullopt;
  std::string_view rest = argument.substr(kScheme.size());
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  std::string decoded;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // A percent sign is decoded only when two hex digits follow; otherwise it stays literal. A
    // plus becomes a space, while "%2B" gives a plus.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      decoded += rest[i] == '+' ? ' ' : rest[i];
    }
  }
  // An empty link still yields an empty string, not none.
  return LookupText(decoded);
}

std::string TermId(std::int32_t key, std::int32_t section) {
  return std::to_string(key) + ":" + std::to_string(section);
}

std::optional<TermOfId> TermIdParts(std::string_view id) {
  const std::size_t colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  TermOfId term{};
  const auto number = [](std::string_view digits, std::int32_t& value) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // All digits must be consumed, so spaces or trailing text fail; a value beyond int32 fails
    // with result_out_of_range, so "1:99999999999" is none.
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
  };
  if (!number(id.substr(0, colon), term.key) || !number(id.substr(colon + 1), term.section)) return std::nullopt;
  return term;
}

std::string LookupText(std::string_view utf8) {
  std::string text;
  bool blank = false;
  for (const char c : utf8) {
    // Every byte up to 0x20 counts as a blank; multibyte UTF-8 bytes are above 0x7F and are kept.
    if (static_cast<unsigned char>(c) <= ' ') {
      // The flag is set only once text has begun, and the space is written only before the next
      // kept byte, so blanks at both ends vanish.
      blank = !text.empty();
      continue;
    }
    if (blank) text += ' ';
    blank = false;
    text += c;
  }
  if (text.size() > kLookupTextBytes) {
    std::size_t end = kLookupTextBytes;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
    text.resize(end);
  }
  return text;
}

}  // namespace app
