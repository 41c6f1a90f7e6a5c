/*
 * Builds the desk's pages as HTML strings. DeskPage wraps a title, and a body from one of the
 * *Body functions, in the shared header, navigation and style-sheet link. Text from the database
 * or a request is escaped with E before it goes into markup, except where WordDiffHtml or
 * SafeArticlePreview produce the HTML. The POST forms shown to a signed-in editor carry the
 * session's form token through TokenField. Article cards come from the readers' card builder and
 * are then passed through SafeArticlePreview, so the editor sees what a reader would.
 */
#include "producer/desk/DeskPages.h"

#include "article/ArticleHtml.h"
#include "producer/desk/ArticlePreview.h"
#include "article/HtmlText.h"
#include "producer/desk/WordDiff.h"
#include "text/Cp1251.h"

namespace producer::desk {
namespace {

// Used both for element text and inside double-quoted attribute values.
std::string E(const std::string& text) { return article::EscapeHtml(text); }

std::string TokenField(const std::string& formToken) {
  return "<input type=\"hidden\" name=\"form_token\" value=\"" + E(formToken) + "\">";
}

// With withAny, an option with an empty value, labelled "все", comes first. A chosen key that
// matches no category, or nullopt, leaves nothing selected, so the browser shows the first option.
// Example: keys 1 and 2 with chosen 2 give the options "1. …" and "2. …", with the second
// selected.
std::string CategoryOptions(const std::vector<Category>& categories, std::optional<int> chosen, bool withAny) {
  std::string html = withAny ? "<option value=\"\">все</option>" : "";
  for (const Category& category : categories) {
    html += "<option value=\"" + std::to_string(category.key) + "\"" + (chosen == category.key ? " selected" : "") + ">" +
            std::to_string(category.key) + ". " + E(category.name) + "</option>";
  }
  return html;
}

// Any other value, the empty one included, reads as undecided.
std::string DecisionText(const std::string& decision) {
  if (decision == "accepted") return "принята";
  if (decision == "rejected") return "отклонена";
  return "не решена";
}

// The card builder takes and returns CP1251, as the conversions on both sides show. So the
// article's UTF-8 fields go down to CP1251, and the card comes back up to UTF-8 before it is made
// safe. A flagged preview gets a warning paragraph placed above the card.
std::string Preview(const Article& article) {
  const std::string card = text::Cp1251ToUtf8(article::BuildArticleHtml(
      text::Utf8ToCp1251(article.headword), text::Utf8ToCp1251(article.origin), text::Utf8ToCp1251(article.description)));
  const ArticlePreview preview = SafeArticlePreview(card);
  std::string html = "<div class=\"card\">" + preview.html + "</div>";
  if (preview.flagged)
    html = "<p class=\"flag\">В статье есть разметка, которую карточка читателя не показывает: она выведена как "
           "текст и отмечена.</p>" + html;
  return html;
}

}  // namespace

// The .card rules give the preview a reader-card look. mark.unsafe, del and ins colour those
// elements red or green wherever they appear in a body.
std::string DeskStyleSheet() {
  return "body{font-family:'DejaVu Sans',Tahoma,sans-serif;margin:0;background:#f4f6fb;color:#111}"
         "header{background:#2d4f8b;color:#fff;padding:.5em 1em;display:flex;gap:1.5em;align-items:center}"
         "header a{color:#fff}header form{margin-left:auto}main{padding:1em;max-width:72em}"
         "table{border-collapse:collapse;background:#fff}td,th{border:1px solid #c8cfdd;padding:.3em .6em;"
         "vertical-align:top;text-align:left}.card{background:#fffff0;border:1px solid #c8cfdd;padding:.6em;"
         "max-width:36em}.card .coloured{color:#ff7500}.card .reference{color:#00c;text-decoration:underline}"
         "mark.unsafe{background:#fdd}.flag,.message{background:#fff3cd;border:1px solid #e0c060;padding:.4em}"
         "del{background:#fdd}ins{background:#dfd}.side{display:flex;gap:1em;flex-wrap:wrap}.side>div{flex:1;"
         "min-width:20em}textarea,input[type=text]{width:100%;box-sizing:border-box}label{display:block;margin-top:.5em}";
}

std::string DeskPage(const PageFrame& frame, const std::string& body) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" + E(frame.title) +
      " — Корванд: редакция</title><link rel=\"stylesheet\" href=\"/desk.css\"></head><body><header><strong>Редакция"
      "</strong>";
  // Navigation and the log-out form appear only when frame.editor is set; the log-out POST carries
  // frame.formToken.
  if (!frame.editor.empty()) {
    html += "<a href=\"/\">Входящие</a><a href=\"/publication\">Публикация</a><a href=\"/journal\">Журнал</a>"
            "<form method=\"post\" action=\"/logout\">" + TokenField(frame.formToken) + E(frame.editor) +
            " <button type=\"submit\">Выйти</button></form>";
  }
  return html + "</header><main><h1>" + E(frame.title) + "</h1>" + body + "</main></body></html>\n";
}

// The name from a failed try is put back, escaped. The password field is never prefilled.
std::string LoginBody(const std::string& message, const std::string& name) {
  return (message.empty() ? "" : "<p class=\"message\">" + E(message) + "</p>") +
         "<form method=\"post\" action=\"/login\"><label>Имя <input type=\"text\" name=\"name\" value=\"" + E(name) +
         "\" autocomplete=\"username\" required></label><label>Пароль <input type=\"password\" name=\"password\" "
         "autocomplete=\"current-password\" required></label><p><button type=\"submit\">Войти</button></p></form>";
}

// The filter form is a GET to "/", so a filtered inbox has its own URL. The "all" box is checked
// when undecidedOnly is false, that is, when decided sets are shown too. An empty result still
// shows the filter form above the message.
std::string InboxBody(const std::vector<InboxRow>& rows, const InboxFilter& filter, const std::vector<Category>& categories) {
  std::string html =
      "<form method=\"get\" action=\"/\"><label><input type=\"checkbox\" name=\"all\" value=\"1\"" +
      std::string(filter.undecidedOnly ? "" : " checked") + "> и решённые</label><label>Категория <select name=\"category\">" +
      CategoryOptions(categories, filter.category, true) + "</select></label><label>Текст <input type=\"text\" name=\"text\" value=\"" +
      E(filter.text) + "\"></label><p><button type=\"submit\">Показать</button></p></form>";
  if (rows.empty()) return html + "<p>Нет наборов изменений.</p>";
  html += "<table><tr><th>Набор</th><th>Получен</th><th>Адрес</th><th>Терминов</th><th>Не решено</th></tr>";
  for (const InboxRow& row : rows) {
    const std::string id = std::to_string(row.setId);
    html += "<tr><td><a href=\"/set?id=" + id + "\">№ " + id + "</a></td><td>" + E(row.receivedAt) + "</td><td>" +
            E(row.sender) + "</td><td>" + std::to_string(row.terms) + "</td><td>" + std::to_string(row.undecided) + "</td></tr>";
  }
  return html + "</table>";
}

std::string SetBody(int setId, const std::vector<ReceivedForReview>& terms) {
  std::string html = "<table><tr><th>№</th><th>Термин</th><th>Статья</th><th>Решение</th></tr>";
  for (const ReceivedForReview& term : terms) {
    // "&amp;" is the escaped ampersand inside the href. The browser turns it back into "&", so the
    // link requests /term?set=…&no=….
    const std::string link = "/term?set=" + std::to_string(setId) + "&amp;no=" + std::to_string(term.termNo);
    html += "<tr><td>" + std::to_string(term.termNo) + "</td><td><a href=\"" + link + "\">" + E(term.proposed.headword) +
            "</a></td><td>" + (term.published ? "исправление" : "новая статья") + "</td><td>" + DecisionText(term.decision) +
            "</td></tr>";
  }
  return html + "</table>";
}

std::string TermBody(const ReceivedForReview& term, const std::vector<Category>& categories, const std::string& formToken,
                     const std::string& message) {
  // For a new article there is no published version, so the diffs compare against a
  // default-constructed Article.
  const Article empty;
  const Article& published = term.published ? *term.published : empty;
  std::string html = message.empty() ? "" : "<p class=\"message\">" + E(message) + "</p>";
  html += "<p><a href=\"/set?id=" + std::to_string(term.setId) + "\">Набор № " + std::to_string(term.setId) + "</a>, " +
          (term.published ? "исправление статьи № " + std::to_string(*term.publishedKey) : std::string("новая статья")) +
          ", " + DecisionText(term.decision) + "</p>";
  html += "<h2>Различия</h2><table><tr><th>Термин</th><td>" + WordDiffHtml(published.headword, term.proposed.headword) +
          "</td></tr><tr><th>Происхождение</th><td>" + WordDiffHtml(published.origin, term.proposed.origin) +
          "</td></tr><tr><th>Описание</th><td>" + WordDiffHtml(published.description, term.proposed.description) +
          "</td></tr></table>";
  html += "<div class=\"side\"><div><h2>Читатель прислал</h2>" + Preview(term.proposed) + "</div><div><h2>Опубликовано</h2>" +
          (term.published ? Preview(published) : "<p>новая статья</p>") + "</div></div>";
  // A decided term shows only its diffs and previews. The decision forms are built just for
  // undecided terms.
  if (!term.decision.empty()) return html;
  // Both forms share these hidden fields, so /decide learns the set and the term from the form
  // body rather than the URL.
  const std::string hidden = TokenField(formToken) + "<input type=\"hidden\" name=\"set\" value=\"" +
                             std::to_string(term.setId) + "\"><input type=\"hidden\" name=\"no\" value=\"" +
                             std::to_string(term.termNo) + "\">";
  // A new article needs a category, and the select is required. A correction offers none, because
  // ReadReviewRow gives the proposal the published article's category.
  const std::string category = term.published
                                   ? ""
                                   : "<label>Категория <select name=\"category\" required>" +
                                         CategoryOptions(categories, std::nullopt, false) + "</select></label>";
  // Both buttons submit the same form and differ only in the action value they send: "accept" or
  // "reject".
  html += "<h2>Решение</h2><form method=\"post\" action=\"/decide\">" + hidden + category +
          "<label>Заметка для журнала <input type=\"text\" name=\"note\" maxlength=\"2000\"></label><p>"
          "<button type=\"submit\" name=\"action\" value=\"accept\">Принять</button> "
          "<button type=\"submit\" name=\"action\" value=\"reject\">Отклонить</button></p></form>";
  // The correction form sends action "correct" as a hidden field. It is prefilled with the
  // reader's proposal, escaped, for the editor to amend; the description goes into the textarea as
  // element text.
  html += "<h2>Исправить и принять</h2><form method=\"post\" action=\"/decide\">" + hidden + category +
          "<input type=\"hidden\" name=\"action\" value=\"correct\"><label>Термин <input type=\"text\" name=\"headword\" "
          "maxlength=\"250\" value=\"" + E(term.proposed.headword) + "\" required></label><label>Происхождение <input "
          "type=\"text\" name=\"origin\" maxlength=\"2000\" value=\"" + E(term.proposed.origin) + "\"></label><label>Описание "
          "<textarea name=\"description\" rows=\"8\">" + E(term.proposed.description) + "</textarea></label><label>Заметка для "
          "журнала <input type=\"text\" name=\"note\" maxlength=\"2000\"></label><p><button type=\"submit\">Исправить и принять"
          "</button></p></form>";
  return html;
}

std::string PublicationBody(const Unpublished& next, const std::vector<Publication>& publications,
                            const std::vector<JournalEntry>& publishedBy, const std::string& formToken,
                            const std::string& message) {
  std::string html = message.empty() ? "" : "<p class=\"message\">" + E(message) + "</p>";
  // The counts come from ReadUnpublished; the byte figure is the text size of the waiting articles
  // as that query sums it.
  html += "<p>Принятые статьи уходят читателям сразу. Следующее обновление понесёт ещё не опубликованное: категорий " +
          std::to_string(next.categories) + ", статей " + std::to_string(next.terms) + ", " + std::to_string(next.bytes) +
          " байт.</p><form method=\"post\" action=\"/publish\">" + TokenField(formToken) +
          "<label>Заметка для журнала <input type=\"text\" name=\"note\" maxlength=\"2000\"></label><p><button "
          "type=\"submit\">Опубликовать</button></p></form><h2>Публикации</h2>";
  html += "<table><tr><th>№</th><th>Когда</th><th>Что</th></tr>";
  for (const Publication& publication : publications)
    html += "<tr><td>" + std::to_string(publication.id) + "</td><td>" + E(publication.at) + "</td><td>" + E(publication.what) +
            "</td></tr>";
  // The list of who published reuses JournalBody, so an empty list shows "Записей нет." under the
  // heading.
  html += "</table><h2>Кто публиковал</h2>" + JournalBody(publishedBy);
  return html;
}

std::string JournalBody(const std::vector<JournalEntry>& entries) {
  if (entries.empty()) return "<p>Записей нет.</p>";
  std::string html = "<table><tr><th>Когда</th><th>Редактор</th><th>Действие</th><th>Набор</th><th>Термин</th>"
                     "<th>Статья</th><th>Заметка</th></tr>";
  // An entry without a set, term or article shows an empty cell instead of a number.
  const auto number = [](const std::optional<int>& value) { return value ? std::to_string(*value) : std::string(); };
  for (const JournalEntry& entry : entries)
    html += "<tr><td>" + E(entry.enteredAt) + "</td><td>" + E(entry.editor) + "</td><td>" + E(entry.action) + "</td><td>" +
            number(entry.setId) + "</td><td>" + number(entry.termNo) + "</td><td>" + number(entry.uid) + "</td><td>" +
            E(entry.note) + "</td></tr>";
  return html + "</table>";
}

}  // namespace producer::desk
