/*
 * Turns article HTML written by readers into a preview for editors. A few formatting tags are
 * kept, and font colours and links become classed spans without their attributes. Line breaks
 * become <br>, and well-formed entities pass through. Any other tag, or a stray '<', is shown
 * escaped inside a mark, and the preview is flagged. OpenElements tracks what is open, so the
 * output closes every element it opened, innermost first.
 */
#include "producer/desk/ArticlePreview.h"

#include <algorithm>
#include <regex>
#include <vector>

#include "article/HtmlText.h"

namespace producer::desk {
namespace {

// Tags kept as they are (compared without regard to case, blanks before '>' allowed).
const std::regex kPlainTag(R"re(^<(/?)(strong|b|i|u|em|sub|sup)\s*>$)re", std::regex::icase);
// Each pattern must match the whole tag text, from '<' to the first '>'.
const std::regex kBreak(R"re(^<br\s*/?\s*>$)re", std::regex::icase);
const std::regex kFont(R"re(^<font\s+color\s*=\s*"?(#[0-9a-f]{6}|[a-z]{3,20})"?\s*>$)re", std::regex::icase);
const std::regex kFontEnd(R"re(^</font\s*>$)re", std::regex::icase);
const std::regex kLink(R"re(^<a\s+href\s*=\s*"[^"<>]*"\s*>$)re", std::regex::icase);
const std::regex kLinkEnd(R"re(^</a\s*>$)re", std::regex::icase);
const std::regex kEntity(R"re(^&(#[0-9]{1,7}|#x[0-9a-f]{1,6}|[a-z]{2,8});$)re", std::regex::icase);

std::string Lower(std::string text) {
  // Only ASCII letters are lowered; the tag patterns accept nothing else as names.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return text;
}

// The kept elements still open, so that what a reader left open or closed twice cannot reach
// into the page around the preview.
class OpenElements {
 public:
  explicit OpenElements(std::string& html) : html_(html) {}
  void Open(const std::string& name, const std::string& markup) {
    html_ += markup;
    open_.push_back(name);
  }
  void Close(const std::string& name) {
    // A closing tag for something not open is dropped. Otherwise inner elements are closed too:
    // after <b><i>, a </b> writes "</i></b>".
    if (std::find(open_.begin(), open_.end(), name) == open_.end()) return;
    while (!open_.empty()) {
      const std::string top = open_.back();
      open_.pop_back();
      html_ += "</" + top + ">";
      if (top == name) break;
    }
  }
  void CloseAll() {
    while (!open_.empty()) Close(open_.back());
  }

 private:
  std::string& html_;
  std::vector<std::string> open_;
};

}  // namespace

ArticlePreview SafeArticlePreview(std::string_view html) {
  ArticlePreview preview;
  OpenElements open(preview.html);
  std::size_t i = 0;
  while (i < html.size()) {
    if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      // With no '>', or one 200 or more characters on, the '<' is escaped and flagged below, and
      // scanning goes on from the next character.
      if (end != std::string_view::npos && end - i < 200) {
        const std::string tag(html.substr(i, end - i + 1));
        std::smatch match;
        if (std::regex_match(tag, match, kPlainTag)) {
          const std::string name = Lower(match[2].str());
          if (match[1].length() == 0)
            open.Open(name, "<" + name + ">");
          else
            open.Close(name);
        } else if (std::regex_match(tag, kBreak)) {
          preview.html += "<br>";
        } else if (std::regex_match(tag, kFont)) {
          // The colour is not carried over. </font> and </a> both close the innermost open span,
          // whichever tag started it.
          open.Open("span", "<span class=\"coloured\">");
        } else if (std::regex_match(tag, kFontEnd)) {
          open.Close("span");
        } else if (std::regex_match(tag, kLink)) {
          open.Open("span", "<span class=\"reference\">");
        } else if (std::regex_match(tag, kLinkEnd)) {
          open.Close("span");
        } else {
          preview.html += "<mark class=\"unsafe\">" + article::EscapeHtml(tag) + "</mark>";
          preview.flagged = true;
        }
        i = end + 1;
        continue;
      }
      preview.html += article::EscapeHtml("<");
      preview.flagged = true;
      ++i;
      continue;
    }
    if (html[i] == '&') {
      const std::size_t end = html.find(';', i);
      // The ';' must come within 11 characters of the '&'; anything else leaves the '&' to be
      // escaped below.
      if (end != std::string_view::npos && end - i < 12 && std::regex_match(std::string(html.substr(i, end - i + 1)), kEntity)) {
        preview.html += html.substr(i, end - i + 1);
        i = end + 1;
        continue;
      }
    }
    preview.html += article::EscapeHtml(html.substr(i, 1));
    ++i;
  }
  // Whatever the text left open is closed here.
  open.CloseAll();
  return preview;
}

}  // namespace producer::desk
