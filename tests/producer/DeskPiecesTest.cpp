// The editorial desk's pieces that need no server: password hashes, sessions, the login throttle,
// escaping and the word-by-word differences.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "producer/desk/DeskSessions.h"
#include "article/HtmlText.h"
#include "producer/desk/LoginThrottle.h"
#include "producer/desk/PasswordHash.h"
#include "producer/desk/WordDiff.h"

namespace {

using namespace std::chrono_literals;
using producer::desk::DeskSessions;
using producer::desk::LoginThrottle;

// A clock the test moves.
struct TestClock {
  // Starts at the clock's epoch and moves only when a test adds to it.
  std::chrono::steady_clock::time_point now{};
  // The lambda captures this, so every read sees later changes to now, and the TestClock must
  // outlive whatever holds the lambda.
  auto Function() {
    return [this] { return now; };
  }
};

TEST(DeskPasswordTest, AnArgon2idHashMatchesItsPasswordAloneAndIsSaltedAnew) {
  const std::string hash = producer::desk::HashPassword("пароль редактора");
  // rfind at position 0 checks that the hash starts with the argon2id prefix.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_TRUE(producer::desk::PasswordMatches(hash, "пароль редактора"));
  EXPECT_FALSE(producer::desk::PasswordMatches(hash, "пароль редактор"));
  EXPECT_FALSE(producer::desk::PasswordMatches(hash, ""));
  // Hashing the same password again gives a different string, because each hash gets its own salt.
  EXPECT_NE(producer::desk::HashPassword("пароль редактора"), hash) << "a new salt each time";
  // Empty text, plain text and a truncated hash all fail to match rather than throwing.
  for (const char* stored : {"", "plain text", "$argon2id$v=19$m=65536,t=2,p=1$broken"})
    EXPECT_FALSE(producer::desk::PasswordMatches(stored, "plain text")) << stored;
}

TEST(DeskSessionsTest, ASessionEndsIdleAfterThirtyMinutesAndWhollyAfterTwelveHours) {
  TestClock clock;
  DeskSessions sessions(clock.Function());
  const std::string token = sessions.Open("анна");
  ASSERT_EQ(token.size(), 64u);
  ASSERT_TRUE(sessions.Find(token));
  EXPECT_EQ(sessions.Find(token)->editor, "анна");

  // Kept alive by a request every 29 minutes, until the twelfth hour.
  for (int i = 0; i < 24; ++i) {
    // Each step stays under the 30-minute idle limit, so Find keeps the session alive; 24 steps
    // reach 696 minutes, still under 720.
    clock.now += 29min;
    ASSERT_TRUE(sessions.Find(token)) << "after " << (i + 1) * 29 << " minutes";
  }
  clock.now += 29min;  // 725 minutes: past 12 hours
  EXPECT_FALSE(sessions.Find(token));

  const std::string idle = sessions.Open("анна");
  // Exactly 30 minutes without a request already ends the session.
  clock.now += 30min;
  EXPECT_FALSE(sessions.Find(idle)) << "30 minutes without a request";
  EXPECT_FALSE(sessions.Find("")) << "no cookie";
  // A well-formed 64-character token that was never issued is not found.
  EXPECT_FALSE(sessions.Find(std::string(64, '0')));
}

TEST(DeskSessionsTest, AFormCountsOnlyWithItsOwnSessionsTokenAndNotAfterLoggingOut) {
  // Built without a test clock, since nothing here depends on time.
  DeskSessions sessions;
  const std::string anna = sessions.Open("анна");
  const std::string boris = sessions.Open("борис");
  const std::string annasForm = sessions.Find(anna)->formToken;
  const std::string borisForm = sessions.Find(boris)->formToken;
  EXPECT_NE(annasForm, borisForm);
  // The form token differs from the cookie, so knowing the cookie alone does not give the form
  // token.
  EXPECT_NE(annasForm, anna) << "the form's token is not the cookie's";
  EXPECT_TRUE(sessions.FormTokenMatches(anna, annasForm));
  EXPECT_FALSE(sessions.FormTokenMatches(anna, borisForm)) << "another session's form";
  EXPECT_FALSE(sessions.FormTokenMatches(anna, "")) << "a form without its token";
  // A 63-character prefix of the right token is refused, so the whole token is compared.
  EXPECT_FALSE(sessions.FormTokenMatches(anna, annasForm.substr(0, 63)));

  sessions.Close(anna);
  EXPECT_FALSE(sessions.Find(anna));
  EXPECT_FALSE(sessions.FormTokenMatches(anna, annasForm));
  // Ends sessions by editor name rather than by token.
  sessions.CloseEveryOneOf("борис");
  EXPECT_FALSE(sessions.Find(boris));
}

TEST(DeskLoginThrottleTest, TheSixthFailureWithinFifteenMinutesWaitsTwoSecondsDoublingForThatNameAlone) {
  TestClock clock;
  LoginThrottle throttle(clock.Function());
  // Five failures bring no delay; after them both the name's count and the address's count are at
  // the limit, so either one alone gives a 2000 ms wait.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(throttle.WaitBefore("анна", "192.0.2.1"), 0ms) << "try " << i + 1;
    throttle.Failed("анна", "192.0.2.1");
  }
  EXPECT_EQ(throttle.WaitBefore("анна", "192.0.2.7"), 2000ms) << "the name, from another address";
  EXPECT_EQ(throttle.WaitBefore("борис", "192.0.2.1"), 2000ms) << "the address, for another name";
  EXPECT_EQ(throttle.WaitBefore("борис", "192.0.2.9"), 0ms) << "another editor elsewhere";
  throttle.Failed("анна", "192.0.2.7");
  // One more failure for the name doubles the wait to 4000 ms.
  EXPECT_EQ(throttle.WaitBefore("анна", "192.0.2.8"), 4000ms);
  // Many more failures would keep doubling, but the wait is capped at kLongestWait.
  for (int i = 0; i < 20; ++i) throttle.Failed("анна", "192.0.2.7");
  EXPECT_EQ(throttle.WaitBefore("анна", "192.0.2.8"), LoginThrottle::kLongestWait);

  // After 15 minutes every failure has left the window, so the wait falls back to zero.
  clock.now += 15min;
  EXPECT_EQ(throttle.WaitBefore("анна", "192.0.2.1"), 0ms) << "the failures have left the window";
}

TEST(DeskHtmlTest, EveryCharacterThatOpensMarkupOrEndsAnAttributeIsEscaped) {
  // Apostrophes and double quotes are escaped along with angle brackets and the ampersand.
  EXPECT_EQ(article::EscapeHtml("<script>alert('x')</script> & \"q\""),
            "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;");
  // Non-ASCII text passes through unchanged.
  EXPECT_EQ(article::EscapeHtml("Гастрит"), "Гастрит");
  // A NUL byte becomes the UTF-8 replacement character; the literal is split so that "b" is not
  // read as part of the hex escape.
  EXPECT_EQ(article::EscapeHtml(std::string("a\0b", 3)), "a\xEF\xBF\xBD" "b");
}

TEST(DeskWordDiffTest, ChangedWordsAreMarkedAndEverythingIsEscaped) {
  // A trailing addition carries its leading blank inside <ins>; when one side is empty the whole
  // text is inserted or deleted; and markup is escaped, with the shared "<" in the last case left
  // unmarked outside <ins>.
  const struct {
    const char* published;
    const char* proposed;
    const char* html;
  } cases[] = {
      {"воспаление слизистой желудка", "воспаление слизистой желудка", "воспаление слизистой желудка"},
      {"воспаление слизистой желудка", "воспаление оболочки желудка", "воспаление <del>слизистой</del><ins>оболочки</ins> желудка"},
      {"острый гастрит", "острый гастрит, хронический", "острый гастрит<ins>, хронический</ins>"},
      {"", "новая статья", "<ins>новая статья</ins>"},
      {"старая статья", "", "<del>старая статья</del>"},
      {"a b c", "a x c y", "a <del>b</del><ins>x</ins> c<ins> y</ins>"},
      {"x < y", "x <script> y", "x &lt;<ins>script&gt;</ins> y"},
  };
  for (const auto& c : cases) EXPECT_EQ(producer::desk::WordDiffHtml(c.published, c.proposed), c.html) << c.proposed;
}

// With 3000 differing words on each side the texts are too long to compare word by word, yet the
// common first word and ending stay outside the marks.
TEST(DeskWordDiffTest, TextsTooLongToCompareWordByWordKeepTheirCommonEnds) {
  std::string published, proposed;
  for (int i = 0; i < 3000; ++i) {
    published += "слово" + std::to_string(i) + " ";
    proposed += "другое" + std::to_string(i) + " ";
  }
  const std::string html = producer::desk::WordDiffHtml("начало " + published + "конец", "начало " + proposed + "конец");
  EXPECT_EQ(html.rfind("начало <del>слово0", 0), 0u);
  EXPECT_NE(html.find("</del><ins>другое0"), std::string::npos);
  EXPECT_TRUE(html.ends_with("</ins> конец")) << "the blank before the end is common too";
}

}  // namespace
