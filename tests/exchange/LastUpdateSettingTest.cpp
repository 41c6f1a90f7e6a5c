/*
 * Covers the last-update setting, kept as decimal text under LastUpdate in the handbook section of
 * the user's settings file. Each test gets a fresh SettingsFolder, and every SettingsStore made in
 * it reads and writes the same file, so a value written through one store is seen by a store made
 * later. HasLastUpdate only asks whether the key is present, while ReadLastUpdate parses strictly
 * and throws SettingsError. DecideUpdateCheck reads the value, replaces one out of range with
 * FirstRunLastUpdate, writes that back, and reports whether the producer should be asked.
 */
#include "exchange/UpdateCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "platform/ProducerAddress.h"
#include "tests/support/SettingsFolder.h"

namespace {

class LastUpdateSettingTest : public ::testing::Test {
 protected:
  // Reads the raw file, so a test can check the exact text written and not just what a store reads
  // back.
  std::string FileText() const {
    std::ifstream in(folder_.File());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  testing_support::SettingsFolder folder_;
};

TEST_F(LastUpdateSettingTest, KeepsTheTimeOfDayInTheUsersSettingsFile) {
  {
    platform::SettingsStore settings;
    EXPECT_FALSE(exchange::HasLastUpdate(settings));
    exchange::WriteLastUpdate(settings, 39811.75);
  }
  // The value is stored as plain decimal text, fraction included.
  EXPECT_NE(FileText().find("LastUpdate=39811.75"), std::string::npos) << FileText();
  platform::SettingsStore settings;
  EXPECT_TRUE(exchange::HasLastUpdate(settings));
  EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(settings), 39811.75);
  // Built from calendar parts down to milliseconds, so the round trip below checks that no
  // precision is lost in the text form.
  const text::DateTime now = text::EncodeDateTime({2026, 12, 10, 13, 45, 7, 250});
  exchange::WriteLastUpdate(settings, now);
  // Read through a newly made store, so the value comes from the file and not from the store that
  // wrote it.
  EXPECT_EQ(text::DecodeDateTime(exchange::ReadLastUpdate(platform::SettingsStore())),
            (text::CalendarTime{2026, 12, 10, 13, 45, 7, 250}));
}

TEST_F(LastUpdateSettingTest, ReadsADecimalNumberWrittenAsText) {
  platform::SettingsStore settings;
  // A whole number, a fraction, a negative value and exponent notation are all accepted.
  const std::pair<const char*, double> cases[] = {{"39811", 39811.0}, {"39811.5", 39811.5}, {"-1.25", -1.25}, {"3.9811e4", 39811.0}};
  for (const auto& [stored, value] : cases) {
    // WriteText stores the raw text, bypassing WriteLastUpdate's formatting.
    settings.WriteText(platform::kHandbookSection, "LastUpdate", stored);
    EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(settings), value) << stored;
  }
}

TEST_F(LastUpdateSettingTest, AMissingOrUnreadableValueIsAnError) {
  platform::SettingsStore settings;
  // Another key in the same section must not count as a last update.
  settings.WriteText(platform::kHandbookSection, "ProducerBaseUrl", "http://producer.test");
  EXPECT_FALSE(exchange::HasLastUpdate(settings)) << "other values of the section are no date";
  // With the key absent, reading throws and returns no default.
  EXPECT_THROW(exchange::ReadLastUpdate(settings), platform::SettingsError);
  // Rejected: empty text, date-shaped text, a decimal comma, surrounding spaces, infinities and
  // nan.
  for (const char* stored : {"", "29.12.2008", "2008-12-29", "39811,5", " 39811", "39811 ", "inf", "nan", "-inf"}) {
    settings.WriteText(platform::kHandbookSection, "LastUpdate", stored);
    // Presence alone makes HasLastUpdate true, even when the text cannot be read.
    EXPECT_TRUE(exchange::HasLastUpdate(settings)) << '"' << stored << '"';
    EXPECT_THROW(exchange::ReadLastUpdate(settings), platform::SettingsError) << '"' << stored << '"';
  }
}

// A stored date that is no date, or none the program could have written, counts as none: the check
// asks for everything since the first run's date and stores it, once; the next check reads it.
TEST_F(LastUpdateSettingTest, AStoredDateOutOfAnySensibleRangeIsReadAsAbsentOnce) {
  const text::DateTime now = text::EncodeDateTime({.year = 2026, .month = 12, .day = 10});
  // The clock is pinned, so the decision compares against a fixed now.
  platform::SetClock([now] { return now; });
  platform::SettingsStore settings;
  // Non-numbers and values too large or too small for a date the program could write.
  for (const char* stored : {"1e300", "-1e9", "abc", "inf", "29.12.2008", "3000000", "-700000"}) {
    SCOPED_TRACE(stored);
    settings.WriteText(platform::kHandbookSection, "LastUpdate", stored);
    exchange::UpdateCheckDecision decision;
    // No throw, even for text on which ReadLastUpdate alone would throw.
    ASSERT_NO_THROW(decision = exchange::DecideUpdateCheck(settings));
    EXPECT_DOUBLE_EQ(decision.lastUpdate, exchange::FirstRunLastUpdate());
    EXPECT_TRUE(decision.askProducer);
    // The replacement was written back, so a plain read now succeeds.
    EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(settings), exchange::FirstRunLastUpdate());
  }
  // A date a request can name stays as it is: two days ago, not yet due.
  exchange::WriteLastUpdate(settings, now - 2);
  const exchange::UpdateCheckDecision decision = exchange::DecideUpdateCheck(settings);
  EXPECT_DOUBLE_EQ(decision.lastUpdate, now - 2);
  // Two days old is not yet due, so the producer is not asked.
  EXPECT_FALSE(decision.askProducer);
  platform::ResetClock();
}

TEST_F(LastUpdateSettingTest, SettingsThatCannotBeWrittenRaiseAnError) {
  // A plain file takes the name the settings folder needs, so the folder cannot be created.
  std::ofstream(folder_.Folder() / "Korvand") << "a file where the folder should be";
  platform::SettingsStore settings;
  // The failed write surfaces as SettingsError and is not ignored.
  EXPECT_THROW(exchange::WriteLastUpdate(settings, 39811.0), platform::SettingsError);
}

}  // namespace
