#include "desk/FavouritesFile.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "desk/HandbookTerms.h"
#include "text/Cp1251.h"
#include "text/KorStrUtils.h"

namespace desk {

void ExportFavourites(const std::filesystem::path& file, const std::vector<Favourite>& favourites) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const Favourite& favourite : favourites) out << text::Cp1251ToUtf8(favourite.headword) << '\n';
  out.flush();
  if (!out) throw std::runtime_error(file.string());
}

ImportOutcome ImportFavourites(const std::filesystem::path& file, store::Database& database, ReaderData& reader) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string());
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
  ImportOutcome outcome;
  std::istringstream lines(content);
  for (std::string line; std::getline(lines, line);) {
    const std::string headword = text::TrimBlanks(text::Utf8ToCp1251(line));
    if (headword.empty()) continue;
    const std::vector<std::int32_t> keys = KeysOfHeadword(database, headword);
    if (keys.size() == 1) {
      const auto present = PresentTermOf(database, keys.front());
      reader.SetFavourite(keys.front(), present ? present->headword : headword, true);
      ++outcome.added;
    } else {
      (keys.empty() ? outcome.notFound : outcome.ambiguous).push_back(headword);
    }
  }
  return outcome;
}

}  // namespace desk
