#pragma once
// The scheduled look for updates: the date of the last update in the settings, whether a check asks
// the producer, the count request and its reply, and the question that offers what was found.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/SettingsStore.h"
#include "text/DateTime.h"

namespace exchange {

// The date of the last update: the value LastUpdate in the handbook's section, a date-time (days
// since 30 December 1899, the fraction the time of day) kept as decimal text with "." as decimal
// separator.
inline constexpr const char* kLastUpdateName = "LastUpdate";

// Whether a date of the last update was ever stored, readable or not.
bool HasLastUpdate(const platform::SettingsStore& settings);
// Throws platform::SettingsError when the value is missing or is no finite decimal number.
text::DateTime ReadLastUpdate(const platform::SettingsStore& settings);
// Creates the section when missing; throws platform::SettingsError when the settings cannot be
// written.
void WriteLastUpdate(platform::SettingsStore& settings, text::DateTime value);

// A check asks the producer once the last update is at least seven days old on the fractional day
// count, so the time of day matters; the very first check asks for everything since 29 December
// 2008.
inline constexpr double kUpdateIntervalDays = 7.0;

// 29 December 2008 00:00: the last update assumed before any was stored.
text::DateTime FirstRunLastUpdate();

bool UpdateIsDue(text::DateTime lastUpdate, text::DateTime now);

struct UpdateCheckDecision {
  text::DateTime lastUpdate = 0;  // the date the count request asks from
  bool askProducer = false;
};

// One check against the stored date and platform::Now(). Without a stored date, or with one that
// is no date or none of the years 1 to 9999: stores FirstRunLastUpdate() and asks
// without testing the interval. Settings that cannot be written reach the caller as
// platform::SettingsError.
UpdateCheckDecision DecideUpdateCheck(platform::SettingsStore& settings);

// The person declined the offered update: the next request goes out seven days from now and asks
// only for what came after this moment.
void RememberDeclinedUpdate(platform::SettingsStore& settings);

// The requests: only the date goes out, as yyyy-mm-dd followed by an encoded blank and midnight;
// the time of day never does.

// "2008-12-29" whatever the process-wide date format is. Throws std::out_of_range outside the
// years 1 to 9999.
std::string UpdateRequestDate(text::DateTime lastUpdate);
// "/includes/dictupdgz.php?date=2008-12-29%2000:00:00": the update itself.
std::string UpdateDownloadPath(text::DateTime lastUpdate);
// "/includes/dictupdgz.php?date=2008-12-29%2000:00:00&count=1": how many records it holds.
std::string UpdateCountPath(text::DateTime lastUpdate);
// The path appended to the producer's address as it stands (it has no trailing "/").
std::string UpdateCountUrl(std::string_view producerBaseUrl, text::DateTime lastUpdate);
// The same at platform::ProducerBaseUrl().
std::string UpdateCountUrl(text::DateTime lastUpdate);
// The update itself at platform::ProducerBaseUrl().
std::string UpdateDownloadUrl(text::DateTime lastUpdate);

// The producer's answer to the count request: count "|" size, both decimal, "0|0" when there is
// nothing new. The parts are shown as they came and never read as numbers, so an error page
// delivered as a success still reaches the person as what it is.
struct UpdateCount {
  std::string count;
  std::string size;

  bool operator==(const UpdateCount&) const = default;
};

// The longest reply taken: a count and a size are a few digits, and the whole reply goes into a
// message box. A longer one is a failed request.
inline constexpr std::size_t kMaxUpdateCountReplyBytes = 64 * 1024;

// Exactly "0|0"; a line break after it is an answer of its own.
bool ReplyHasNoUpdates(std::string_view reply);
// Split at the first "|": the count is the whole reply and the size empty when there is none.
UpdateCount SplitUpdateCountReply(std::string_view reply);

// The question that offers a found update: caption "Скачать обновления?", the count and size of
// the reply in the text as received. Windows-1251.
std::string UpdateOfferCaption();
std::string UpdateOfferText(const UpdateCount& update);

}  // namespace exchange
