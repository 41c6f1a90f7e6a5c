// --find and --show: the search index's answers in a terminal without a display, on the handbook
// beside the program, also while another process holds it; their arguments checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <xapian.h>

#include "app/CommandLine.h"
#include "platform/UserFolders.h"
#include "search/IndexFile.h"
#include "search/IndexLocation.h"
#include "store/Database.h"
#include "tests/support/HandbookDatabase.h"
#include "tests/support/Processes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

using Action = app::CommandLine::Action;

TEST(FindCommandLine, ReadsTextAndLimitAndRefusesAnythingElse) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string text;
    int limit;
  } cases[] = {
      {{"--find", "gastrit"}, Action::Find, "gastrit", 20},
      {{"--find", "отёк", "--limit", "5"}, Action::Find, "отёк", 5},
      {{"--limit", "1000", "--find", "a b"}, Action::Find, "a b", 1000},
      {{"--show", "Гастрит"}, Action::Show, "Гастрит", 20},
      {{"--find", "x", "--limit", "0"}, Action::Mistake, "", 0},
      {{"--find", "x", "--limit", "1001"}, Action::Mistake, "", 0},
      {{"--find", "x", "--limit", "5x"}, Action::Mistake, "", 0},
      {{"--find", "x", "--limit", "-3"}, Action::Mistake, "", 0},
      {{"--find", "x", "--limit"}, Action::Mistake, "", 0},
      {{"--find"}, Action::Mistake, "", 0},
      {{"--show", "x", "--limit", "3"}, Action::Mistake, "", 0},
      {{"--find", "a", "--show", "b"}, Action::Mistake, "", 0},
      {{"--find", "a", "--editor-tools"}, Action::Mistake, "", 0},
      {{"--limit", "3"}, Action::Mistake, "", 0},
      {{"--find", ""}, Action::Mistake, "", 0},
      {{"--find", " \t "}, Action::Mistake, "", 0},
      {{"--show", ""}, Action::Mistake, "", 0},
  };
  for (const Case& c : cases) {
    const app::CommandLine line = app::ParseCommandLine(c.arguments);
    std::string shown;
    for (const std::string& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(line.action, c.action) << shown;
    if (c.action == Action::Mistake) {
      EXPECT_TRUE(line.lookupMistake) << shown;
      continue;
    }
    EXPECT_EQ(line.lookupText, c.text) << shown;
    EXPECT_EQ(line.limit, c.limit) << shown;
  }
}

using testing_support::CommandRun;

class FindCommand : public ::testing::Test {
 protected:
  FindCommand() {
    std::filesystem::create_directories(program_ / "DB");
    std::filesystem::copy_file(KORVAND_EXECUTABLE, program_ / "Korvand");
    testing_support::MakeDemoHandbookDatabase(dir_, "demo.gdb");
    std::filesystem::rename(dir_.path() / "demo.gdb", program_ / "DB" / "HANDBOOK.GDB");
  }

  // The copied program with no display, its own cache and data folders.
  CommandRun Korvand(const std::string& arguments) const {
    return testing_support::RunShellCommand(Line(arguments, (dir_.path() / "cache").string()), (dir_.path() / "err").string());
  }
  // The shell line of one run with the cache in `cache`.
  std::string Line(const std::string& arguments, const std::string& cache) const {
    return "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CACHE_HOME='" + cache + "' XDG_DATA_HOME='" +
           (dir_.path() / "data").string() + "' '" + (program_ / "Korvand").string() + "' " + arguments;
  }

  std::filesystem::path Handbook() const { return program_ / "DB" / "HANDBOOK.GDB"; }

  testing_support::TempDir dir_;
  std::filesystem::path program_ = dir_.path() / "program";
};

TEST_F(FindCommand, PrintsRankedHitsAndArticlesInUtf8) {
  const CommandRun layout = Korvand("--find ufcnhbn --limit 2");
  EXPECT_EQ(layout.exitCode, 0) << layout.err;
  EXPECT_EQ(layout.out.rfind("Гастрит\tГастроэнтерология\n", 0), 0u) << layout.out;
  EXPECT_LE(std::count(layout.out.begin(), layout.out.end(), '\n'), 2);

  const CommandRun phrase = Korvand("--find 'помутнение хрусталика'");
  EXPECT_EQ(phrase.out.rfind("Катаракта\tОфтальмология\n", 0), 0u) << phrase.out;

  const CommandRun show = Korvand("--show ОТЁК");
  EXPECT_EQ(show.exitCode, 0) << show.err;
  EXPECT_EQ(show.out.rfind("Отек\n", 0), 0u) << show.out;
  EXPECT_NE(show.out.find("Избыточное накопление жидкости"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("Категория: Общие термины\n"), std::string::npos) << show.out;

  const CommandRun none = Korvand("--show 'Нет такого'");
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "Статья «Нет такого» не найдена.\n");

  const CommandRun wrong = Korvand("--find x --limit 0");
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("--find ТЕКСТ [--limit N] | --show ЗАГЛАВНОЕ_СЛОВО"), std::string::npos) << wrong.err;
}

TEST_F(FindCommand, WhileAnotherProcessHoldsTheHandbookTheIndexAnswersOrItIsSaidWhy) {
  {
    // This process holds the file as the running program would: no index yet.
    store::Database held;
    held.Open(Handbook().string());
    const CommandRun early = Korvand("--find отёк");
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.err.find("Справочник открыт программой Корванд"), std::string::npos) << early.err;
  }
  ASSERT_EQ(Korvand("--find отёк").exitCode, 0);
  store::Database held;
  held.Open(Handbook().string());
  const CommandRun late = Korvand("--find отёк --limit 1");
  EXPECT_EQ(late.exitCode, 0) << late.err;
  EXPECT_EQ(late.out, "Отек\tОбщие термины\n");
}

// A first build stopped halfway leaves an index with only some of the terms. Read while the
// running program holds the handbook, its hits come with a warning; once the handbook is free the
// command finishes the build first.
TEST_F(FindCommand, AnUnfinishedIndexIsReadWithAWarningOrFinishedFirst) {
  const std::string warning = "Указатель для поиска ещё строится";
  ASSERT_EQ(Korvand("--find отёк").exitCode, 0);
  {
    store::Database held;
    held.Open(Handbook().string());
    const CommandRun finished = Korvand("--find отёк --limit 1");
    EXPECT_EQ(finished.out, "Отек\tОбщие термины\n");
    EXPECT_EQ(finished.err.find(warning), std::string::npos) << finished.err;
  }
  {
    testing_support::ScopedEnvironment environment;
    environment.Set("XDG_CACHE_HOME", (dir_.path() / "cache").string());
    // What a build stopped early leaves: all but the first term missing, the pass not marked ended.
    Xapian::WritableDatabase index(search::IndexFolderFor(platform::SearchIndexesFolder(), Handbook()).string());
    std::vector<Xapian::docid> documents(index.postlist_begin(""), index.postlist_end(""));
    for (std::size_t i = 1; i < documents.size(); ++i) index.delete_document(documents[i]);
    search::MarkIndexInStep(index, false);
    index.commit();
  }
  {
    store::Database held;
    held.Open(Handbook().string());
    const CommandRun partial = Korvand("--find отёк");
    EXPECT_EQ(partial.exitCode, 0) << partial.err;
    EXPECT_NE(partial.err.find(warning), std::string::npos) << partial.err;
    const CommandRun show = Korvand("--show Гастрит");
    EXPECT_NE(show.err.find(warning), std::string::npos) << show.err;
  }
  const CommandRun whole = Korvand("--find отёк --limit 1");
  EXPECT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_EQ(whole.err, "");
  EXPECT_EQ(whole.out, "Отек\tОбщие термины\n");
}

// A cache that cannot hold an index: --find reads the headwords of the handbook itself and says
// so, --show needs no index at all; neither aborts.
TEST_F(FindCommand, WithoutAUsableCacheFindSearchesTheHandbookAndShowWorks) {
  const std::filesystem::path file = dir_.path() / "a-file";
  std::ofstream(file) << "not a folder";
  for (const std::string& cache : {file.string(), std::string("/proc"), (file / "below").string()}) {
    SCOPED_TRACE(cache);
    const CommandRun find = testing_support::RunShellCommand(Line("--find отёк", cache), (dir_.path() / "err").string());
    EXPECT_EQ(find.exitCode, 0) << find.err;
    EXPECT_NE(find.out.find("Отек\tОбщие термины\n"), std::string::npos) << find.out;
    EXPECT_NE(find.err.find("Указатель для поиска нельзя создать"), std::string::npos) << find.err;
    const CommandRun show = testing_support::RunShellCommand(Line("--show ОТЁК", cache), (dir_.path() / "err").string());
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_EQ(show.out.rfind("Отек\n", 0), 0u) << show.out;
    EXPECT_NE(show.out.find("Категория: Общие термины\n"), std::string::npos) << show.out;
  }
}

// Two commands at once on a fresh cache: one builds the index, the other waits for that build,
// and both answer the same, without a warning.
TEST_F(FindCommand, TwoFindsAtOnceOnAFreshCacheAnswerTheSame) {
  const std::string cache = (dir_.path() / "cache").string();
  const std::string out = (dir_.path() / "out").string();
  const CommandRun both = testing_support::RunShellCommand(
      "(" + Line("--find отёк", cache) + " >" + out + "1 2>&1; echo $? >>" + out + "1) & (" + Line("--find отёк", cache) +
          " >" + out + "2 2>&1; echo $? >>" + out + "2) & wait; cat " + out + "1; echo ==; cat " + out + "2",
      (dir_.path() / "err").string());
  const std::size_t split = both.out.find("==\n");
  ASSERT_NE(split, std::string::npos) << both.out;
  const std::string first = both.out.substr(0, split);
  EXPECT_EQ(first, both.out.substr(split + 3));
  EXPECT_NE(first.find("Отек\tОбщие термины\n"), std::string::npos) << first;
  EXPECT_TRUE(first.ends_with("\n0\n")) << first;
}

// Nothing to look for is a usage mistake; a long argument is quoted cut short.
TEST_F(FindCommand, AnEmptyQueryIsAMistakeAndALongOneIsQuotedShort) {
  for (const char* empty : {"--find ''", "--find '   '", "--show ''"}) {
    const CommandRun run = Korvand(empty);
    EXPECT_EQ(run.exitCode, 2) << empty;
    EXPECT_EQ(run.out, "") << empty;
  }
  const CommandRun show = Korvand("--show " + std::string(10000, 'q'));
  EXPECT_EQ(show.exitCode, 1);
  EXPECT_EQ(show.err, "Статья «" + std::string(100, 'q') + "…» не найдена.\n");
}

}  // namespace
