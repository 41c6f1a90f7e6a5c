/*
 * Tests a settings store that keeps values in named sections of a file, using a fresh temporary
 * folder for each test. Values written by one store are read back by a new store on the same path,
 * and a section can exist with no values in it. A missing or unparseable date, and a file that
 * cannot be written, are reported by throwing SettingsError. A damaged file reads as missing,
 * still accepts new values, and the last unparseable content is kept beside it with a ".damaged"
 * suffix. The default file location is checked against XDG_CONFIG_HOME.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/Ansi.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ansi;

// Backslash-separated section path: once it is created, its leading part up to a backslash also
// counts as a section, but a bare string prefix that stops mid-name does not.
constexpr const char* kSection = "Software\\Korvand Software\\Korvand Handbook";

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The file sits one folder below the temporary folder, so a write also needs that folder; one
  // test blocks the write by putting a plain file at that folder's path.
  std::filesystem::path File() const { return folder_.path() / "Korvand" / "Handbook.conf"; }
  // Reads the raw file from disk, so a test can check the stored line format without going through
  // the store.
  std::string FileText() const {
    std::ifstream in(File());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  testing_support::TempDir folder_;
};

TEST_F(SettingsStoreTest, ValuesReachTheFileAndReadBackInAnotherStore) {
  {
    // Held in an inner scope so this store is destroyed before the file is inspected and reopened
    // by a second store.
    platform::SettingsStore settings(File());
    settings.WriteText(kSection, "Greeting", ansi("Привет, мир"));
    // A negative value in a different section, showing the sign survives the round trip.
    settings.WriteInteger("Software\\Korvand\\Form5", "Left", -120);
    settings.WriteDateTime(kSection, "LastUpdate", 39811.75);
  }
  // The date-time is stored as its plain decimal text after "key=", so the exact digits must
  // appear in the file.
  EXPECT_NE(FileText().find("LastUpdate=39811.75"), std::string::npos) << FileText();
  platform::SettingsStore settings(File());
  EXPECT_EQ(settings.ReadText(kSection, "Greeting"), ansi("Привет, мир"));
  EXPECT_EQ(settings.ReadInteger("Software\\Korvand\\Form5", "Left"), -120);
  EXPECT_DOUBLE_EQ(settings.ReadDateTime(kSection, "LastUpdate"), 39811.75);
  // A key that was never written reads as nullopt rather than throwing.
  EXPECT_EQ(settings.ReadText(kSection, "Missing"), std::nullopt);
  // Text that is not a number, read as an integer, also gives nullopt and not zero.
  EXPECT_EQ(settings.ReadInteger(kSection, "Greeting"), std::nullopt);
}

TEST_F(SettingsStoreTest, ASectionExistsOnceCreatedEvenWithoutValues) {
  platform::SettingsStore settings(File());
  EXPECT_FALSE(settings.HasSection(kSection));
  settings.CreateSection(kSection);
  EXPECT_TRUE(settings.HasSection(kSection));
  EXPECT_TRUE(settings.HasSection("Software\\Korvand Software"));
  EXPECT_FALSE(settings.HasSection("Software\\Korvand"));
  // A section created with CreateSection holds no values.
  EXPECT_EQ(settings.ReadText(kSection, "LastUpdate"), std::nullopt);
}

TEST_F(SettingsStoreTest, AMissingOrUnreadableDateIsAnError) {
  platform::SettingsStore settings(File());
  // Unlike ReadText and ReadInteger, a missing date throws.
  EXPECT_THROW(settings.ReadDateTime(kSection, "LastUpdate"), platform::SettingsError);
  settings.WriteText(kSection, "LastUpdate", "29.12.2008");
  // Stored text that is not a number also throws when read as a date.
  EXPECT_THROW(settings.ReadDateTime(kSection, "LastUpdate"), platform::SettingsError);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeWrittenRaisesAnError) {
  // A regular file where the settings folder must go makes every write fail.
  std::ofstream(folder_.path() / "Korvand") << "a file where the folder should be";
  platform::SettingsStore settings(File());
  // Both a value write and a section creation report the failure by throwing.
  EXPECT_THROW(settings.WriteDateTime(kSection, "LastUpdate", 39811.0), platform::SettingsError);
  EXPECT_THROW(settings.CreateSection(kSection), platform::SettingsError);
}

// A settings file damaged on disk (cut short, binary junk, a section never closed): what cannot be
// read is missing, and a value written afterwards is kept and read back; a file Qt cannot parse is
// kept beside the new one. Qt used to refuse every write to such a file.
TEST_F(SettingsStoreTest, ADamagedFileReadsAsMissingAndTakesNewValues) {
  // An unterminated value, 11 bytes that include a NUL and high bytes (the length keeps the NUL
  // from ending the string), and a section header that is never closed, followed by empty keys.
  const std::string damaged[] = {
      std::string("[Software\\Korvand Software\\Korvand Handbook]\nLastUpdate=39811.7"),
      std::string("\x00\xff\xfe[\x01\x02=\n\n\x80\x81", 11),
      "[Software\\Korvand Software\\Korvand Handbook\nLastUpdate=\n=\n[[]]\n",
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(content);
    std::filesystem::create_directories(File().parent_path());
    // Binary and truncating, so exactly these bytes replace what the previous round left.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << content;
    {
      platform::SettingsStore settings(File());
      EXPECT_EQ(settings.ReadInteger("Software\\Korvand\\Form5", "Left"), std::nullopt);
      settings.WriteDateTime(kSection, "LastUpdate", 40000.5);
    }
    // A second store on the same path, created after the first is destroyed, must see the repaired
    // value.
    platform::SettingsStore settings(File());
    EXPECT_DOUBLE_EQ(settings.ReadDateTime(kSection, "LastUpdate"), 40000.5);
    settings.WriteInteger("Software\\Korvand\\Form5", "Left", 7);
    // A third store reads the integer back, so writes made after reading a repaired file persist
    // as well.
    EXPECT_EQ(platform::SettingsStore(File()).ReadInteger("Software\\Korvand\\Form5", "Left"), 7);
  }
  // The backup holds the third content, the last damaged file written in the loop.
  std::ifstream kept(File().string() + ".damaged", std::ios::binary);
  std::stringstream keptText;
  keptText << kept.rdbuf();
  EXPECT_EQ(keptText.str(), damaged[2]) << "the last file Qt could not parse";
}

TEST_F(SettingsStoreTest, DefaultFileLivesUnderTheUsersConfigurationFolder) {
  testing_support::ScopedEnvironment environment;
  // DefaultFile is derived from XDG_CONFIG_HOME, so pointing it at the temporary folder makes it
  // equal File().
  environment.Set("XDG_CONFIG_HOME", folder_.path().string());
  EXPECT_EQ(platform::SettingsStore::DefaultFile(), File());
}

}  // namespace
