/*
 * Checks how InitializeTextUtilities loads Translit.tlt from the folder it is given. The tests
 * cover the data folder it then reports, the single message sent to the message sink when the
 * table is missing, and a path with Cyrillic folder names.
 */
#include "text/TextUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Ansi.h"
#include "tests/support/TempDir.h"
#include "tests/text/RuleTableFile.h"
#include "text/MessageSink.h"

namespace {

using testing_support::ansi;

class TextUtilitiesStart : public ::testing::Test {
 protected:
  TextUtilitiesStart() {
    // The sink collects every message in shown_. The destructor finalizes the utilities before
    // putting the previous sink back.
    previousSink_ = text::SetMessageSink([this](const std::string& m) { shown_.push_back(m); });
  }
  ~TextUtilitiesStart() override {
    text::FinalizeTextUtilities();
    text::SetMessageSink(previousSink_);
  }

  text_tests::PassThroughReset reset_;
  testing_support::TempDir dir_;
  std::vector<std::string> shown_;
  text::MessageSink previousSink_;
};

TEST_F(TextUtilitiesStart, LoadsTheTableFromTheDataFolderItIsGiven) {
  const auto folder = dir_.path() / "Korvand" / "Tessaly";
  std::filesystem::create_directories(folder);
  text_tests::WriteRuleTable(folder / "Translit.tlt", {"d=" + ansi("д"), "o=" + ansi("о"), "m=" + ansi("м")});

  text::InitializeTextUtilities(folder);
  EXPECT_EQ(text::DataFolder(), folder / "") << "ends with a separator";
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(text::GlobalTransliterator().Transliterate("Dom"), ansi("Дом"));
}

TEST_F(TextUtilitiesStart, AMissingTableIsReportedOnceWithItsFullPath) {
  // The trailing empty component ends the path with a separator, yet the expected message has no
  // doubled separator before Translit.tlt.
  text::InitializeTextUtilities(dir_.path() / "Документы" / "Korvand" / "Tessaly" / "");
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], ansi("Error! File " + dir_.path().string() + "/Документы/Korvand/Tessaly/Translit.tlt not found"));
  // With no table loaded, detransliteration leaves the text unchanged.
  EXPECT_EQ(text::GlobalTransliterator().Detransliterate(ansi("Дом")), ansi("Дом"));
}

TEST_F(TextUtilitiesStart, ATableInAFolderWithACyrillicNameIsFound) {
  const auto folder = dir_.path() / "Документы" / "Korvand" / "Tessaly";
  std::filesystem::create_directories(folder);
  text_tests::WriteRuleTable(folder / "Translit.tlt", {"a=" + ansi("а")});
  text::InitializeTextUtilities(folder);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(text::GlobalTransliterator().Transliterate("a"), ansi("а"));
}

}  // namespace
