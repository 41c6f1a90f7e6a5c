#include "cards/ArticlePage.h"

#include "article/ArticleHtml.h"
#include "store/Records.h"
#include "text/Cp1251.h"
#include "text/KorStrUtils.h"

namespace cards {
namespace {

// For the title and the category, which are shown as text, not as markup.
std::string Escaped(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string BuildArticlePage(const store::TermRecord& term, std::string_view category) {
  const std::string headword = Escaped(text::Cp1251ToUtf8(text::TrimTrailingBlanks(term.euphemizm)));
  const std::string article =
      text::Cp1251ToUtf8(article::BuildArticleHtml(term.euphemizm, term.etiology, term.description, article::ReferenceAs::PlainText));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      headword + "</title>\n</head>\n<body>\n<p>" + article + "</p>\n<hr>\n<p><small>";
  if (!text::IsBlank(category)) page += "Категория: " + Escaped(text::Cp1251ToUtf8(text::TrimTrailingBlanks(category))) + "<br>";
  page += std::string(kHandbookNameUtf8) + "</small></p>\n</body>\n</html>\n";
  return page;
}

}  // namespace cards
