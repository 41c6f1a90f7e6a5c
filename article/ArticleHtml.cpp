/*
 * Builds the HTML of one article from its headword, origin and description, trimming trailing
 * blanks and capitalizing the origin and description first. The three-string form defaults to
 * links, and the record form reads those three fields from a term. When the origin is blank, the
 * origin line is left out.
 */
#include "article/ArticleHtml.h"

#include "store/Records.h"
#include "text/KorStrUtils.h"

namespace article {
namespace {

// "См." in Windows-1251.
constexpr std::string_view kSee = "\xD1\xEC.";

// A description "См. Гастрит." becomes "См. " and a link whose target and text are both
// " Гастрит." (the leading space and the closing full stop included).
std::string CrossReference(const std::string& description) {
  // A description that does not start with the marker comes back unchanged, so ordinary text is
  // never wrapped in a link.
  if (!text::StartsWith(kSee, description)) return description;
  const std::string target = description.substr(kSee.size());
  return "\xD1\xEC. <A href=\"" + target + "\">" + target + "</A>";
}

}  // namespace

std::string BuildArticleHtml(std::string_view headword, std::string_view origin, std::string_view description) {
  return BuildArticleHtml(headword, origin, description, ReferenceAs::Link);
}

std::string BuildArticleHtml(std::string_view headword, std::string_view origin, std::string_view description,
                             ReferenceAs reference) {
  std::string html = "<strong>" + text::TrimTrailingBlanks(headword) + "</strong>";
  if (!text::IsBlank(origin)) {
    const std::string shown = "(" + text::CapitalizeFirst(text::TrimTrailingBlanks(origin)) + ")";
    html += reference == ReferenceAs::Link ? "<br /><i><font color=#FF7500>" + shown + "</font></i>"
                                           : "<br /><i style=\"color: #FF7500\">" + shown + "</i>";
  }
  const std::string body = text::CapitalizeFirst(text::TrimTrailingBlanks(description));
  // The body is trimmed and capitalized before the marker check, so a link target never ends in
  // blanks; with PlainText no link is made.
  html += "<br /><br />&nbsp;&nbsp;" + (reference == ReferenceAs::Link ? CrossReference(body) : body);
  return html;
}

std::string BuildArticleHtml(const store::TermRecord& term) {
  return BuildArticleHtml(term.euphemizm, term.etiology, term.description);
}

}  // namespace article
