/*
 * Splits both texts into pieces and trims their common beginning and end. Only the two middles are
 * compared, with a longest-common-subsequence table. A walk through that table writes unchanged
 * runs as text and each change as a del run of published pieces followed by an ins run of proposed
 * ones. Append is the only writer of the HTML, and it escapes every run it writes.
 */
#include "producer/desk/WordDiff.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "article/HtmlText.h"

namespace producer::desk {
namespace {

// This caps the table, whose cells are four bytes each, at about 16 MB; larger middles are shown
// whole.
constexpr std::size_t kMostPairs = 4'000'000;

// A byte that belongs to a word: ASCII letters and digits and every byte of a multibyte UTF-8
// character (Cyrillic letters among them).
bool InWord(unsigned char c) { return c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// Every byte outside a word is a piece of its own, so "a, b" gives "a", ",", " " and "b".
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = i + 1;
    if (InWord(static_cast<unsigned char>(text[i])))
      while (end < text.size() && InWord(static_cast<unsigned char>(text[end]))) ++end;
    pieces.push_back(text.substr(i, end - i));
    i = end;
  }
  return pieces;
}

void Append(std::string& html, const char* tag, const std::vector<std::string_view>& pieces, std::size_t from,
            std::size_t to) {
  if (from >= to) return;
  std::string run;
  for (std::size_t i = from; i < to; ++i) run += pieces[i];
  if (tag) html += std::string("<") + tag + ">";
  html += article::EscapeHtml(run);
  if (tag) html += std::string("</") + tag + ">";
}

}  // namespace

std::string WordDiffHtml(std::string_view publishedUtf8, std::string_view proposedUtf8) {
  const std::vector<std::string_view> a = Pieces(publishedUtf8);
  const std::vector<std::string_view> b = Pieces(proposedUtf8);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  // The tail count is kept below what the head has left, so no piece is counted in both. For "x y"
  // against "x y", head takes all three pieces and tail stays 0.
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  const std::size_t n = a.size() - head - tail;
  const std::size_t m = b.size() - head - tail;

  std::string html;
  Append(html, nullptr, a, 0, head);
  if (n == 0 || m == 0 || n * m > kMostPairs) {
    Append(html, "del", a, head, head + n);
    Append(html, "ins", b, head, head + m);
  } else {
    // Longest common subsequence of the middles, lengths from the end.
    std::vector<std::uint32_t> lengths((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return lengths[i * (m + 1) + j]; };
    // at(i, j) is the common-subsequence length of the middles from piece i of a and piece j of b;
    // row n and column m stay 0.
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        at(i, j) = a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    std::size_t i = 0, j = 0, keptFrom = 0;
    std::size_t delFrom = 0, insFrom = 0;
    bool inChange = false;
    const auto closeChange = [&] {
      if (!inChange) return;
      Append(html, "del", a, head + delFrom, head + i);
      Append(html, "ins", b, head + insFrom, head + j);
      inChange = false;
      keptFrom = i;
    };
    while (i < n || j < m) {
      if (i < n && j < m && a[head + i] == b[head + j]) {
        closeChange();
        ++i;
        ++j;
        continue;
      }
      if (!inChange) {
        Append(html, nullptr, a, head + keptFrom, head + i);
        inChange = true;
        delFrom = i;
        insFrom = j;
      }
      // A published piece is skipped when that loses nothing, otherwise a proposed one; both kinds
      // gather in the same change until the next common piece.
      if (j >= m || (i < n && at(i + 1, j) >= at(i, j + 1)))
        ++i;
      else
        ++j;
    }
    if (!inChange) Append(html, nullptr, a, head + keptFrom, head + i);
    closeChange();
  }
  Append(html, nullptr, a, a.size() - tail, a.size());
  return html;
}

}  // namespace producer::desk
