/*
 * Builds the look-up card's fallback pages as HTML in a QString, then turns each into the byte
 * string a card takes through platform::FromQString. The choice page carries one link per hit
 * whose target is kChoicePrefix followed by TermId, and ChosenTermOf reads such a target back, so
 * a click on that page can be routed to its term. Text that comes from outside (the looked-up
 * text, headwords, categories, the index's message) is HTML-escaped before it goes into the
 * markup.
 */
#include "app/LookupPages.h"

#include <QString>


#include "app/LookupRequest.h"
#include "platform/QtText.h"

namespace app {
namespace {

// Marks a choice link; ChosenTermOf gives none for any href without it, so other link targets are
// never taken for choices.
constexpr std::string_view kChoicePrefix = "korvand-term:";

// Reads the bytes by size, not up to a NUL, and escapes markup characters so the looked-up text
// shows as text.
QString Escaped(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toHtmlEscaped();
}

std::string Page(const QString& html) { return platform::FromQString(html); }

}  // namespace

std::string ChoiceLink(const search::SearchHit& hit) {
  return std::string(kChoicePrefix) + TermId(hit.key, hit.section);
}

// Example: "korvand-term:42:7" gives key 42, section 7; the rest must parse whole, so
// "korvand-term:42:" gives none.
std::optional<TermOfId> ChosenTermOf(std::string_view href) {
  if (!href.starts_with(kChoicePrefix)) return std::nullopt;
  return TermIdParts(href.substr(kChoicePrefix.size()));
}

std::string ChoicePage(std::string_view lookedUpUtf8, const std::vector<search::SearchHit>& hits) {
  QString html = QStringLiteral("<p>Для «%1» подходят несколько статей. Выберите нужную:</p><ul>").arg(Escaped(lookedUpUtf8));
  // The href is not escaped: ChoiceLink yields only the prefix, digits, minus signs and colons.
  for (const search::SearchHit& hit : hits)
    html += QStringLiteral("<li><a href=\"%1\">%2</a> — %3</li>")
                .arg(QString::fromStdString(ChoiceLink(hit)), platform::ToQString(hit.headword).toHtmlEscaped(),
                     platform::ToQString(hit.category).toHtmlEscaped());
  return Page(html + QStringLiteral("</ul>"));
}

std::string NotFoundPage(std::string_view lookedUpUtf8) {
  return Page(QStringLiteral("<p>«%1» в справочнике не найдено.</p>").arg(Escaped(lookedUpUtf8)));
}

std::string GoneTermPage() { return Page(QStringLiteral("<p>Этой статьи больше нет в справочнике.</p>")); }

std::string EmptySelectionPage() {
  return Page(QStringLiteral(
      "<p><b>Выделенного текста нет.</b></p>"
      "<p>Выделите слово в любой программе (дважды щёлкните по нему) и снова нажмите клавишу, "
      "назначенную команде <tt>korvand --popup</tt>. Где выделение недоступно, скопируйте слово "
      "(Ctrl+C) перед нажатием.</p>"));
}

std::string NoIndexPage(std::string_view why) {
  return Page(QStringLiteral("<p>Указатель для поиска недоступен, поэтому статью найти нельзя.</p><p>%1</p>")
                  .arg(platform::ToQString(why).toHtmlEscaped()));
}

}  // namespace app
