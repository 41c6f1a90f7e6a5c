// The program where libcurl cannot be loaded, which it loads only at the first transfer: it starts
// and lists as ever, a transfer fails with its own message, and nothing is lost. CTest runs these
// as handbook_app_tests_without_libcurl, with a file of libcurl's name that is no library ahead of
// the real one on the library path (and the installed program's starts beside them); elsewhere
// they are skipped.
#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/ProducerExchangeFixture.h"
#include "tests/support/Ansi.h"

namespace app_tests {
namespace {

using testing_support::ansi;

class WithoutLibcurl : public ProducerExchangeTest {
 protected:
  void SetUp() override {
    if (!std::getenv("KORVAND_TEST_WITHOUT_LIBCURL")) GTEST_SKIP() << "runs as handbook_app_tests_without_libcurl";
    void* curl = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    ASSERT_EQ(curl, nullptr) << "libcurl is loadable here, so this run tries nothing";
  }
};

TEST_F(WithoutLibcurl, TheWindowListsAndASendFailsWithItsMessageKeepingTheChangesEveryTime) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), Term(1, "Анемия", 0),
                             testing_support::TermLine(2, "Бронхит", "", "x", 0, "+")});
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Бронхит")}));

  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const std::string error = SendAndTakeTheError();
    EXPECT_EQ(error.rfind(ansi("Обмен с сервером производителя невозможен: не удалось загрузить библиотеку libcurl.\n"), 0), 0u)
        << error;
    EXPECT_NE(error.find("libcurl.so.4"), std::string::npos) << "the loader's own words: " << error;
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(Committed("select EUPH_UID || coalesce(CHANGED, '') from EUPHEMIZMS order by EUPH_UID"),
            (std::vector<std::string>{"1", "2+"}));
}

// Like a producer out of reach: the scheduled check is no news to the reader.
TEST_F(WithoutLibcurl, TheUpdateCheckSaysNothing) {
  app::MainWindow& form = StartOnHandbook();
  form.CheckForUpdates();
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
}  // namespace app_tests
