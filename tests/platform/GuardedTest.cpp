// The handlers' guard: an error a handler raises stops in the standard error box at the handler,
// and the event loop goes on with the next event.
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Guarded.h"
#include "platform/MessageBoxes.h"
#include "tests/support/Ansi.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

using testing_support::ansi;

// Each case gets its own ScriptedMessageBoxes made inside the loop, so Errors() and Shown() hold
// only the boxes of that one handler. An exception derived from std::exception shows its what()
// text, while the thrown int 42 shows the general message.
TEST(Guarded, EachErrorAHandlerRaisesIsShownInTheErrorBox) {
  const struct {
    const char* name;
    std::function<void()> handler;
    std::string shown;
  } cases[] = {
      {"a runtime error: its message", [] { throw std::runtime_error(ansi("Ошибка обработчика")); },
       ansi("Ошибка обработчика")},
      {"a logic error: its message", [] { throw std::out_of_range("List index out of bounds (-1)"); },
       "List index out of bounds (-1)"},
      {"no std::exception: a general message", [] { throw 42; }, ansi("Неизвестная ошибка.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ScriptedMessageBoxes boxes;
    platform::Guarded(c.handler);
    EXPECT_EQ(boxes.Errors(), std::vector<std::string>{c.shown});
    // The error box must be the only box shown; a second box, such as a message after the error,
    // would make this count 2.
    EXPECT_EQ(boxes.Shown().size(), 1u);
  }
}

// Guarded hands back what the handler returned. When the handler throws, it gives false for a bool
// handler, after showing the error.
TEST(Guarded, AHandlerGivesItsAnswerOrAfterAnErrorTheDefaultOne) {
  testing_support::ScriptedMessageBoxes boxes;
  EXPECT_TRUE(platform::Guarded([] { return true; }));
  EXPECT_TRUE(boxes.Shown().empty());
  // An event filter that fails lets the event go on, as if it had not looked.
  EXPECT_FALSE(platform::Guarded([]() -> bool { throw std::runtime_error("filter"); }));
  EXPECT_EQ(boxes.Errors(), std::vector<std::string>{"filter"});
}

// Both zero-delay timers are queued before any events run. The second one setting later to true
// shows the loop went on after the first handler threw inside Guard.
TEST(Guarded, AFailingTimerHandlerLeavesTheEventLoopGoingOn) {
  testing_support::ScriptedMessageBoxes boxes;
  bool later = false;
  QTimer::singleShot(0, platform::Guard([] { throw std::runtime_error(ansi("Ошибка обработчика")); }));
  QTimer::singleShot(0, [&] { later = true; });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.Errors(), std::vector<std::string>{ansi("Ошибка обработчика")});
  EXPECT_TRUE(later);
}

// A guarded slot takes the leading arguments of its signal that it names, as a plain one does.
TEST(Guarded, AConnectedMemberTakesTheSignalsLeadingArgumentsAndItsErrorStopsAtIt) {
  // Named records the name before it throws, so the empty name still appears in names even though
  // its call failed.
  struct Receiver {
    void Named(const QString& name) {
      names.push_back(name);
      if (name.isEmpty()) throw std::invalid_argument("empty name");
    }
    void Counted() { ++count; }
    std::vector<QString> names;
    int count = 0;
  } receiver;
  testing_support::ScriptedMessageBoxes boxes;
  QObject sender;
  // Both slots hang off the same signal. Named takes the signal's leading QString, while Counted
  // takes none of its arguments.
  QObject::connect(&sender, &QObject::objectNameChanged, &sender, platform::Guard(&receiver, &Receiver::Named));
  QObject::connect(&sender, &QObject::objectNameChanged, &sender, platform::Guard(&receiver, &Receiver::Counted));
  sender.setObjectName(QStringLiteral("first"));
  // The empty name makes Named throw here, yet Counted still runs for this signal, which is why
  // count ends at 3.
  sender.setObjectName(QString());
  sender.setObjectName(QStringLiteral("third"));
  EXPECT_EQ(receiver.names, (std::vector<QString>{QStringLiteral("first"), QString(), QStringLiteral("third")}));
  EXPECT_EQ(receiver.count, 3) << "the slot after the failed one still runs";
  EXPECT_EQ(boxes.Errors(), std::vector<std::string>{"empty name"});
}

TEST(Guarded, ABoxThatFailsItselfIsWrittenToStandardErrorAndNothingEscapes) {
  class FailingBoxes final : public platform::MessageBoxes {
   public:
    void ShowMessage(std::string_view) override {}
    platform::MessageAnswer Ask(std::string_view, std::string_view, platform::MessageButtons,
                                platform::MessageIcon) override {
      return platform::MessageAnswer::Cancel;
    }
    void ShowError(std::string_view) override { throw std::runtime_error("no screen"); }
  } boxes;
  // InstallMessageBoxes returns the boxes it replaces. They are put back before the checks, so the
  // failing boxes do not stay installed for later tests.
  platform::MessageBoxes* previous = platform::InstallMessageBoxes(&boxes);
  testing::internal::CaptureStderr();
  platform::Guarded([] { throw std::runtime_error(ansi("Ошибка обработчика")); });
  const std::string written = testing::internal::GetCapturedStderr();
  platform::InstallMessageBoxes(previous);
  // The message was thrown through ansi(), but the line expected on standard error carries the
  // text as written in the source, after a fixed prefix.
  EXPECT_EQ(written, "korvand: an error could not be shown: Ошибка обработчика\n");
}

}  // namespace
