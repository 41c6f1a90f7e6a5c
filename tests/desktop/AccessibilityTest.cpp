// The program as a screen reader meets it: the real Korvand on the test's X display, read from
// outside through AT-SPI on a private session bus (tests/desktop/atspi_probe.py with pyatspi), and
// driven by real key presses. Skipped, saying why, where the accessibility bus cannot start.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/desktop/ProgramCopy.h"
#include "tests/support/TempDir.h"

namespace {

struct AccessibleObject {
  std::string role, name, description, states, actions;
  bool Has(const std::string& state) const { return ("," + states + ",").find("," + state + ",") != std::string::npos; }
};

struct ProbeRun {
  int status = -1;
  std::vector<std::string> events;         // "FOCUS\trole\tname", "KEY\tkey", "CARET\tn"
  std::vector<AccessibleObject> objects;   // the dump
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

class AccessibilityTest : public ::testing::Test {
 protected:
  AccessibilityTest() { desktop_testing::CopyProgramWithDemoHandbook(dir_); }

  // Runs the program and the probe with `arguments` in a private session; 77 means no bus.
  ProbeRun Probe(const std::string& arguments) const {
    const std::string source = HANDBOOK_SOURCE_DIR;
    const std::string command = "dbus-run-session -- '" + source + "/tests/desktop/atspi_run.sh' '" +
                                dir_.path().string() + "' '" + source + "/tests/desktop/atspi_probe.py' " +
                                arguments + " 2>/dev/null";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string output;
    char buffer[4096];
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    bool dumping = arguments.rfind("dump", 0) == 0;
    for (std::string line; std::getline(lines, line);) {
      if (line == "DUMP") {
        dumping = true;
        continue;
      }
      const std::vector<std::string> fields = Split(line);
      if (!dumping) {
        run.events.push_back(line);
      } else if (fields.size() >= 5) {
        run.objects.push_back({fields[1], fields[2], fields[3], fields[4], fields.size() > 5 ? fields[5] : ""});
      }
    }
    return run;
  }

  static bool Usable(const ProbeRun& run) { return run.status != 77 && run.status != 127; }

  static std::vector<std::string> Focused(const ProbeRun& run) {
    std::vector<std::string> focused;
    for (const std::string& event : run.events)
      if (event.rfind("FOCUS\t", 0) == 0) focused.push_back(event.substr(6));
    return focused;
  }

  static const AccessibleObject* Find(const ProbeRun& run, const std::string& role, const std::string& name) {
    for (const AccessibleObject& object : run.objects)
      if (object.role == role && object.name == name && object.Has("showing")) return &object;
    return nullptr;
  }

  testing_support::TempDir dir_;
};

#define SKIP_WITHOUT_BUS(run)                                                                             \
  if (!Usable(run)) GTEST_SKIP() << "the AT-SPI registry could not start on a private session bus (status " \
                                 << (run).status << "): at-spi2-core, dbus and python3-pyatspi are needed"

TEST_F(AccessibilityTest, EveryFocusableObjectHasANameAndTheBarHeadersSayWhetherTheyAreOpen) {
  const ProbeRun run = Probe("dump");
  SKIP_WITHOUT_BUS(run);
  ASSERT_EQ(run.status, 0);
  ASSERT_FALSE(run.objects.empty());
  for (const AccessibleObject& object : run.objects) {
    if (!object.Has("focusable") || object.role == "table cell") continue;
    EXPECT_FALSE(object.name.empty()) << object.role << " " << object.description << " is a silent stop";
    EXPECT_NE(object.role, "scroll pane") << "a scroll area takes the focus";
  }
  const struct {
    const char* name;
    bool expanded;
  } headers[] = {{"Категории терминов", true}, {"Поиск", false}, {"Действия", false}, {"История", false},
                 {"Избранное", false}};
  for (const auto& header : headers) {
    const AccessibleObject* found = Find(run, "push button", header.name);
    ASSERT_NE(found, nullptr) << header.name;
    EXPECT_TRUE(found->Has("expandable")) << header.name;
    EXPECT_EQ(found->Has("expanded"), header.expanded) << header.name;
    EXPECT_EQ(found->Has("collapsed"), !header.expanded) << header.name;
    EXPECT_TRUE(found->Has("focusable")) << header.name;
    EXPECT_NE(found->actions.find("Toggle"), std::string::npos) << header.name;
  }
  const AccessibleObject* category = Find(run, "push button", "Кардиология");
  ASSERT_NE(category, nullptr);
  EXPECT_NE(category->actions.find("Press"), std::string::npos);
}

// Without a mouse: Tab to the categories, the arrows and Enter choose one; the actions bar opens
// from the keyboard and its commands are reached.
TEST_F(AccessibilityTest, TheCategoriesAndTheCommandsWorkFromTheKeyboard) {
  const ProbeRun run = Probe("keys Tab Tab Down Return Tab Tab space Tab Down");
  // Tab from the grid: the first bar's header, its first item; Down, Enter list "Кардиология";
  // Tab on to the next headers, Space opens "Действия", Tab and Down walk its commands.
  SKIP_WITHOUT_BUS(run);
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> focused = Focused(run);
  const std::vector<std::string> expected = {
      "push button\tКатегории терминов", "push button\tОбщие термины", "push button\tКардиология",
      "push button\tПоиск", "push button\tДействия", "push button\tДобавить статью",
      "push button\tРедактировать статью"};
  std::size_t next = 0;
  for (const std::string& event : focused)
    if (next < expected.size() && event == expected[next]) ++next;
  EXPECT_EQ(next, expected.size()) << "focus went: " << ::testing::PrintToString(focused);
  EXPECT_NE(Find(run, "push button", "Кардиология"), nullptr);
  const AccessibleObject* actions = Find(run, "push button", "Действия");
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->Has("expanded")) << "space opened the bar";
  // The list header names the chosen category.
  EXPECT_NE(Find(run, "label", "Кардиология"), nullptr) << "Enter on the item listed the category";
}

// A search, the hit's card, its "См." reference followed with Tab and Enter: the focus stays in the
// card, whose article is a read-only text with a caret.
TEST_F(AccessibilityTest, AReferenceFollowedFromTheKeyboardLeavesTheFocusInTheCard) {
  const ProbeRun run = Probe("keys ctrl+f type:pyressein Return Tab Return Down");
  SKIP_WITHOUT_BUS(run);
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> focused = Focused(run);
  bool cardOpened = false;
  bool gridAfterCard = false;
  for (const std::string& event : focused) {
    // Qt shows a read-only rich text as a label that has a text and a caret.
    if (event == "text\tСтатья" || event == "label\tСтатья") cardOpened = true;
    if (cardOpened && (event.rfind("table", 0) == 0 || event.find("Список терминов") != std::string::npos))
      gridAfterCard = true;
  }
  EXPECT_TRUE(cardOpened) << ::testing::PrintToString(focused);
  // Tab selected the reference: the reader hears a link named by its text.
  EXPECT_NE(std::find(focused.begin(), focused.end(), "link\tЛихорадка."), focused.end())
      << ::testing::PrintToString(focused);
  EXPECT_FALSE(gridAfterCard) << "the term list took the screen reader away: " << ::testing::PrintToString(focused);
  const AccessibleObject* article = Find(run, "label", "Статья");
  if (!article) article = Find(run, "text", "Статья");
  ASSERT_NE(article, nullptr);
  EXPECT_TRUE(article->Has("focused"));
  EXPECT_FALSE(article->Has("editable"));
  bool caretMoved = false;
  for (const std::string& event : run.events)
    caretMoved = caretMoved || (event.rfind("CARET\t", 0) == 0 && event.ends_with("\tСтатья"));
  EXPECT_TRUE(caretMoved) << "the arrows move a caret in the article";
  // The reference was followed: the newest history entry is its article.
  const auto newest = std::find_if(run.objects.begin(), run.objects.end(),
                                   [](const AccessibleObject& object) { return object.role == "list item" && !object.description.empty(); });
  ASSERT_NE(newest, run.objects.end());
  EXPECT_EQ(newest->name, "Лихорадка");
  for (const char* button : {"Печать", "Сохранить как…", "Избранное", "Копировать"}) {
    const AccessibleObject* found = Find(run, "push button", button);
    ASSERT_NE(found, nullptr) << button;
    EXPECT_TRUE(found->Has("focusable")) << button << " is reached with Tab";
  }
}

// A search from the field: the reader hears how many terms were found, while the focus (the
// keys and what the reader follows alike) stays in the field for the next query.
TEST_F(AccessibilityTest, ASearchSaysHowManyTermsItFoundAndLeavesTheFocusInTheField) {
  // Latin letters: xdotool may lose Cyrillic ones on a slow machine.
  const ProbeRun run = Probe("keys ctrl+f type:pneum Return");
  SKIP_WITHOUT_BUS(run);
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(std::find(run.events.begin(), run.events.end(), "NOTIFICATION\tНайдено терминов: 2"), run.events.end())
      << ::testing::PrintToString(run.events);
  const std::vector<std::string> focused = Focused(run);
  ASSERT_FALSE(focused.empty());
  EXPECT_EQ(focused.back(), "text\tТекст для поиска") << ::testing::PrintToString(focused);
  const AccessibleObject* list = Find(run, "list", "Найденные термины");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->description, "Найдено терминов: 2; Enter открывает найденную статью");
  const AccessibleObject* first = Find(run, "list item", "Пневмония");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Has("selected")) << "the first hit is the selected entry";
}

}  // namespace
