// The desk's editors and journal on a real producer database, through `korvand-producer editor`.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "producer/ProducerDatabase.h"
#include "producer/desk/DeskTables.h"
#include "producer/desk/EditorCommand.h"
#include "producer/desk/Editors.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/SqlExecutor.h"
#include "tests/support/TempDir.h"

namespace {

using producer::desk::RunEditorCommand;

// Each test works on a new database file in its own temporary folder, so the editor and journal
// tables start empty.
class DeskEditorsTest : public ::testing::Test {
 protected:
  void SetUp() override { producer::OpenProducerDatabase(database_, File()); }
  std::string File() const { return (dir_.path() / "P.FDB").string(); }

  // The command as typed, the password lines on standard input.
  int Editor(std::vector<std::string> words, const std::string& input, std::string* said = nullptr) {
    std::istringstream in(input);
    std::ostringstream out, err;
    // Only standard output goes back to the caller; the error text is dropped, and refusals reach
    // the tests as exceptions.
    const int status = RunEditorCommand(database_, words, in, false, out, err);
    if (said) *said = out.str();
    return status;
  }

  testing_support::TempDir dir_;
  store::Database database_;
};

TEST_F(DeskEditorsTest, AnEditorIsAddedGetsANewPasswordAndIsRemoved) {
  std::string said;
  EXPECT_EQ(Editor({"add", "анна"}, "первый пароль\n", &said), 0);
  EXPECT_EQ(said, "added editor анна\n");
  EXPECT_TRUE(producer::desk::EditorPasswordMatches(database_, "анна", "первый пароль"));
  EXPECT_FALSE(producer::desk::EditorPasswordMatches(database_, "анна", "второй пароль"));
  EXPECT_FALSE(producer::desk::EditorPasswordMatches(database_, "борис", "первый пароль"));

  // A password line ending in CR LF must not keep the CR, or the next match would fail.
  EXPECT_EQ(Editor({"password", "анна"}, "второй пароль\r\n"), 0) << "a line ended by CR LF";
  EXPECT_TRUE(producer::desk::EditorPasswordMatches(database_, "анна", "второй пароль"));
  EXPECT_FALSE(producer::desk::EditorPasswordMatches(database_, "анна", "первый пароль"));

  // Removing an editor reads no password, so empty input is enough.
  EXPECT_EQ(Editor({"remove", "анна"}, ""), 0);
  EXPECT_FALSE(producer::desk::EditorPasswordMatches(database_, "анна", "второй пароль"));
  EXPECT_TRUE(producer::desk::EditorNames(database_).empty());
}

TEST_F(DeskEditorsTest, WhatCannotBeAnEditorIsRefusedWithItsReason) {
  ASSERT_EQ(Editor({"add", "анна"}, "первый пароль\n"), 0);
  // Names with a space, markup characters or CJK ideographs are refused as not letters while
  // Cyrillic passes; 65 characters is over the limit; empty input means no password; an unknown
  // subcommand or a missing name gives usage.
  const struct {
    std::vector<std::string> words;
    const char* input;
    const char* reason;
  } cases[] = {
      {{"add", "анна"}, "другой пароль\n", "there is an editor анна already"},
      {{"add", "борис"}, "short\n", "at least 8 characters"},
      {{"add", "борис"}, "", "no password was given"},
      {{"add", "борис пётр"}, "пароль пароль\n", "must be letters"},
      {{"add", "<script>"}, "пароль пароль\n", "must be letters"},
      {{"add", "漢字"}, "пароль пароль\n", "must be letters"},
      {{"add", std::string(65, 'a')}, "пароль пароль\n", "at most 64"},
      {{"password", "борис"}, "пароль пароль\n", "there is no editor борис"},
      {{"remove", "борис"}, "", "there is no editor борис"},
      {{"rename", "анна"}, "", "usage"},
      {{"add"}, "", "usage"},
  };
  for (const auto& c : cases) {
    // Each refusal must throw std::invalid_argument whose message contains the reason; a case that
    // returns instead is reported through ADD_FAILURE.
    try {
      Editor(c.words, c.input);
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  // No refused case added an editor: only the one from the first line remains.
  EXPECT_EQ(producer::desk::EditorNames(database_), std::vector<std::string>{"анна"});
}

TEST_F(DeskEditorsTest, TheJournalIsOnlyEverAddedTo) {
  // The desk's tables are ensured before the journal is written directly, since no editor command
  // runs first in this test.
  producer::desk::EnsureDeskTables(database_);
  producer::desk::AddJournalEntry(database_, {"", "анна", "accepted", 1, 2, 7, "исправлена опечатка"});
  // The second entry has no uid and an empty note.
  producer::desk::AddJournalEntry(database_, {"", "борис", "rejected", 1, 3, std::nullopt, ""});
  database_.Commit();
  const auto entries = producer::desk::JournalEntries(database_, 10);
  ASSERT_EQ(entries.size(), 2u);
  // Entries come newest first, so the later entry is at index 0.
  EXPECT_EQ(entries[0].editor, "борис") << "newest first";
  EXPECT_EQ(entries[1].note, "исправлена опечатка");
  EXPECT_EQ(entries[1].uid, 7);
  EXPECT_FALSE(entries[0].uid);
  // The time is filled in when the entry is stored, 19 characters long.
  EXPECT_EQ(entries[1].enteredAt.size(), 19u) << entries[1].enteredAt;

  // Updating and deleting JOURNAL rows are both refused by the database; each attempt is rolled
  // back so the next statement starts in a new transaction.
  for (const char* change : {"update JOURNAL set NOTE = \"x\"", "delete from JOURNAL"}) {
    store::SqlExecutor executor(database_);
    executor.SetSQL(change);
    EXPECT_THROW(executor.ExecQuery(), store::DatabaseError) << change;
    database_.Rollback();
  }
  EXPECT_EQ(producer::desk::JournalEntries(database_, 10).size(), 2u);
}

TEST_F(DeskEditorsTest, TheProgramTakesThePasswordFromStandardInputNeverFromItsArguments) {
  // The fixture's connection is closed while the separate program uses the file, and reopened
  // afterwards.
  database_.Close();
  const std::filesystem::path input = dir_.path() / "password.txt";
  std::ofstream(input) << "пароль с пробелами\n";
  // The password file is redirected to standard input; its spaces must stay part of the one
  // password line.
  const std::string command = std::string(KORVAND_PRODUCER) + " --database '" + File() + "' editor add анна < '" +
                              input.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // A password passed as an extra argument makes the command fail; standard input is empty and the
  // error output is discarded.
  const std::string extra = std::string(KORVAND_PRODUCER) + " --database '" + File() +
                            "' editor add борис пароль-в-аргументе < /dev/null 2> /dev/null";
  EXPECT_NE(std::system(extra.c_str()), 0) << "a password as an argument is refused";
  database_.Open(File());
  EXPECT_TRUE(producer::desk::EditorPasswordMatches(database_, "анна", "пароль с пробелами"));
  // Only the first editor exists, so the refused command added nothing.
  EXPECT_EQ(producer::desk::EditorNames(database_), std::vector<std::string>{"анна"});
}

}  // namespace
