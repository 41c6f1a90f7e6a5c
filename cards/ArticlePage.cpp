/*
 * Builds a complete HTML page from a term record. The trimmed headword, escaped and converted from
 * Windows-1251 to UTF-8, becomes the title. The body is built in Windows-1251 with references as
 * plain text and converted as a whole. A footer names the category, when it is not blank, and the
 * handbook.
 */
#include "cards/ArticlePage.h"

#include "article/ArticleHtml.h"
#include "article/HtmlText.h"
#include "store/Records.h"
#include "text/Cp1251.h"
#include "text/KorStrUtils.h"

namespace cards {

std::string BuildArticlePage(const store::TermRecord& term, std::string_view category) {
  // Escaping runs after the conversion, on UTF-8 text.
  const std::string headword = article::EscapeHtml(text::Cp1251ToUtf8(text::TrimTrailingBlanks(term.euphemizm)));
  const std::string body =
      text::Cp1251ToUtf8(article::BuildArticleHtml(term.euphemizm, term.etiology, term.description, article::ReferenceAs::PlainText));
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      headword + "</title>\n</head>\n<body>\n<p>" + body + "</p>\n<hr>\n<p><small>";
  // A blank category leaves out the whole "Категория:" line, the br included.
  if (!text::IsBlank(category)) page += "Категория: " + article::EscapeHtml(text::Cp1251ToUtf8(text::TrimTrailingBlanks(category))) + "<br>";
  page += std::string(kHandbookNameUtf8) + "</small></p>\n</body>\n</html>\n";
  return page;
}

}  // namespace cards
