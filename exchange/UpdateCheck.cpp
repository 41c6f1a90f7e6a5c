#include "exchange/UpdateCheck.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/ProducerAddress.h"
#include "text/Cp1251.h"
#include "text/Format.h"
#include "text/KorStrUtils.h"

namespace exchange {

bool HasLastUpdate(const platform::SettingsStore& settings) {
  return settings.ReadText(platform::kHandbookSection, kLastUpdateName).has_value();
}

text::DateTime ReadLastUpdate(const platform::SettingsStore& settings) {
  const text::DateTime value = settings.ReadDateTime(platform::kHandbookSection, kLastUpdateName);
  // "inf" and "nan" read as numbers, but no date compares or prints sensibly from them.
  if (!std::isfinite(value))
    throw platform::SettingsError(std::string("The setting ") + platform::kHandbookSection + '\\' + kLastUpdateName +
                                  " is not a date");
  return value;
}

void WriteLastUpdate(platform::SettingsStore& settings, text::DateTime value) {
  settings.WriteDateTime(platform::kHandbookSection, kLastUpdateName, value);
}

text::DateTime FirstRunLastUpdate() { return text::EncodeDateTime({.year = 2008, .month = 12, .day = 29}); }

bool UpdateIsDue(text::DateTime lastUpdate, text::DateTime now) { return now - lastUpdate >= kUpdateIntervalDays; }

namespace {

// A date a request can name (years 1 to 9999). Anything else (edited by hand, a damaged file) would
// fail every check. A date ahead of the clock is kept: the check waits for it.
std::optional<text::DateTime> SensibleLastUpdate(const platform::SettingsStore& settings) {
  if (!HasLastUpdate(settings)) return std::nullopt;
  text::DateTime value = 0;
  try {
    value = ReadLastUpdate(settings);
  } catch (const platform::SettingsError&) {
    return std::nullopt;
  }
  try {
    UpdateRequestDate(value);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

UpdateCheckDecision DecideUpdateCheck(platform::SettingsStore& settings) {
  if (const std::optional<text::DateTime> lastUpdate = SensibleLastUpdate(settings))
    return {*lastUpdate, UpdateIsDue(*lastUpdate, platform::Now())};
  // None, or none that makes sense: the first run's date replaces it, so this happens once.
  // A failure to create the section shows up as the failure of the write that follows.
  try {
    settings.CreateSection(platform::kHandbookSection);
  } catch (const platform::SettingsError&) {
  }
  WriteLastUpdate(settings, FirstRunLastUpdate());
  return {FirstRunLastUpdate(), true};
}

void RememberDeclinedUpdate(platform::SettingsStore& settings) { WriteLastUpdate(settings, platform::Now()); }

std::string UpdateRequestDate(text::DateTime lastUpdate) {
  // 1 January of year 1 to 31 December 9999: the dates with a four-digit year.
  if (!(lastUpdate >= -693593.0 && lastUpdate < 2958466.0))
    throw std::out_of_range("The date of the last update " + std::to_string(lastUpdate) + " is no date");
  // Literal hyphens rather than "/": the request's form must not follow the date separator.
  return text::FormatDateTimePattern("yyyy-mm-dd", text::DecodeDateTime(lastUpdate));
}

std::string UpdateDownloadPath(text::DateTime lastUpdate) {
  return "/includes/dictupdgz.php?date=" + UpdateRequestDate(lastUpdate) + "%2000:00:00";
}

std::string UpdateCountPath(text::DateTime lastUpdate) { return UpdateDownloadPath(lastUpdate) + "&count=1"; }

std::string UpdateCountUrl(std::string_view producerBaseUrl, text::DateTime lastUpdate) {
  return std::string(producerBaseUrl) + UpdateCountPath(lastUpdate);
}

std::string UpdateCountUrl(text::DateTime lastUpdate) {
  return UpdateCountUrl(platform::ProducerBaseUrl(), lastUpdate);
}

std::string UpdateDownloadUrl(text::DateTime lastUpdate) {
  return platform::ProducerBaseUrl() + UpdateDownloadPath(lastUpdate);
}

bool ReplyHasNoUpdates(std::string_view reply) { return reply == "0|0"; }

UpdateCount SplitUpdateCountReply(std::string_view reply) {
  return {text::TextBefore(reply, '|'), text::TextAfter(reply, '|')};
}

std::string UpdateOfferCaption() { return text::Utf8ToCp1251("Скачать обновления?"); }

std::string UpdateOfferText(const UpdateCount& update) {
  // The reply's parts are values, never pattern: a "%" in them stays as it is.
  static const std::string pattern =
      text::Utf8ToCp1251("Найдено %s обновленых записей. Размер обновления: %s байт");
  return text::Format(pattern, {update.count, update.size});
}

}  // namespace exchange
