#include "app/LookupPages.h"

#include <QString>

#include <charconv>

#include "platform/QtText.h"

namespace app {
namespace {

constexpr std::string_view kChoicePrefix = "korvand-term:";

QString Escaped(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toHtmlEscaped();
}

std::string Page(const QString& html) { return platform::FromQString(html); }

std::optional<std::int32_t> Number(std::string_view digits) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string ChoiceLink(const search::SearchHit& hit) {
  return std::string(kChoicePrefix) + std::to_string(hit.key) + ":" + std::to_string(hit.section);
}

std::optional<ChosenTerm> ChosenTermOf(std::string_view href) {
  if (!href.starts_with(kChoicePrefix)) return std::nullopt;
  href.remove_prefix(kChoicePrefix.size());
  const std::size_t colon = href.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::optional<std::int32_t> key = Number(href.substr(0, colon));
  const std::optional<std::int32_t> section = Number(href.substr(colon + 1));
  if (!key || !section) return std::nullopt;
  return ChosenTerm{*key, *section};
}

std::string ChoicePage(std::string_view lookedUpUtf8, const std::vector<search::SearchHit>& hits) {
  QString html = QStringLiteral("<p>Для «%1» подходят несколько статей. Выберите нужную:</p><ul>").arg(Escaped(lookedUpUtf8));
  for (const search::SearchHit& hit : hits)
    html += QStringLiteral("<li><a href=\"%1\">%2</a> — %3</li>")
                .arg(QString::fromStdString(ChoiceLink(hit)), platform::ToQString(hit.headword).toHtmlEscaped(),
                     platform::ToQString(hit.category).toHtmlEscaped());
  return Page(html + QStringLiteral("</ul>"));
}

std::string NotFoundPage(std::string_view lookedUpUtf8) {
  return Page(QStringLiteral("<p>«%1» в справочнике не найдено.</p>").arg(Escaped(lookedUpUtf8)));
}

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
