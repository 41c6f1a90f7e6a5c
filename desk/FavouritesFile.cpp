/*
 * Reads and writes the plain-text favourites list. ExportFavourites writes each headword,
 * converted to UTF-8, on a line of its own. ReadFavouritesFile loads the whole file through
 * ReadWhole under a size bound and splits it into lines. The first bad line refuses the whole
 * file; otherwise it returns each distinct headword converted to Windows-1251. Every refusal goes
 * through Refuse, which appends the same closing sentence, so the caller can show the message as
 * it stands.
 */
#include "desk/FavouritesFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <system_error>

#include "store/ColumnLengths.h"
#include "text/AnsiCase.h"
#include "text/Cp1251.h"
#include "text/Format.h"
#include "text/KorStrUtils.h"
#include "text/LineEncoding.h"

namespace desk {
namespace {

std::string Shown(const std::filesystem::path& file) { return text::Utf8ToCp1251(file.string()); }

[[noreturn]] void Refuse(const char* patternUtf8, std::initializer_list<text::FormatArg> args) {
  throw FavouritesError(text::Format(text::Utf8ToCp1251(patternUtf8), args) +
                        text::Utf8ToCp1251(" Избранное не изменено."));
}

std::string ReadWhole(const std::filesystem::path& file) {
  std::error_code error;
  // A failing size query is not refused here; the error is kept and refused below, together with a
  // failed open.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > kMostFavouritesFileBytes)
    Refuse("Файл %s больше 1 МБ: это не список заголовков.", {Shown(file)});
  std::ifstream in(file, std::ios::binary);
  if (error || !in) Refuse("Не удалось прочитать файл %s.", {Shown(file)});
  std::string content;
  // Read no further than the bound, whatever the size said (a file still growing, a device).
  content.resize(static_cast<std::size_t>(kMostFavouritesFileBytes) + 1);
  // Asking for one byte past the bound is what tells an oversize file apart: exactly 1048576 bytes
  // fits, while 1048577 fills the buffer and is refused below.
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  // A short read only sets eof and fail, which is the normal end here; only bad() means the read
  // itself broke.
  if (in.bad()) Refuse("Не удалось прочитать файл %s.", {Shown(file)});
  content.resize(static_cast<std::size_t>(in.gcount()));
  if (content.size() > kMostFavouritesFileBytes) Refuse("Файл %s больше 1 МБ: это не список заголовков.", {Shown(file)});
  return content;
}

bool HoldsControlCharacters(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab is the one byte below 0x20 a line may hold; line feeds never reach here because the
    // lines are already split on them.
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

}  // namespace

void ExportFavourites(const std::filesystem::path& file, const std::vector<Favourite>& favourites) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const Favourite& favourite : favourites) out << text::Cp1251ToUtf8(favourite.headword) << '\n';
  out.flush();
  if (!out) throw std::runtime_error(file.string());
}

std::vector<std::string> ReadFavouritesFile(const std::filesystem::path& file) {
  std::string content = ReadWhole(file);
  std::string_view rest(content);
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  std::vector<std::string> headwords;
  std::set<std::string> seen;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // CR is removed only at the line's end, so a CR inside a line still counts as a control
    // character below.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (HoldsControlCharacters(line))
      Refuse("Строка %d файла %s содержит управляющие символы: это не список заголовков.", {number, Shown(file)});
    const std::string headword = text::TrimBlanks(text::LineToCp1251(line));
    // The length is measured after conversion to Windows-1251, one byte a letter, so it matches
    // the column's limit.
    if (headword.size() > static_cast<std::size_t>(store::kHeadwordColumnLength))
      Refuse("Строка %d файла %s длиннее %d знаков, а заголовок статьи не бывает длиннее.",
             {number, Shown(file), store::kHeadwordColumnLength});
    // Duplicates are found on the upper-cased form, but the first spelling met is kept: "кот" then
    // "КОТ" gives only "кот". Blank lines are dropped but still count in `number`, so messages
    // name the file's real line.
    if (!headword.empty() && seen.insert(text::AnsiUpperCase(headword)).second) headwords.push_back(headword);
  }
  return headwords;
}

}  // namespace desk
