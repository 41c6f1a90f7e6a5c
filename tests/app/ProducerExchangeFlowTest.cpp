// The main window's exchange with a real producer server on 127.0.0.1: the update check, the
// offered download applied to the handbook, and sending the local changes.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "exchange/HttpError.h"
#include "exchange/HttpFailureText.h"
#include "exchange/UpdateBody.h"
#include "exchange/UpdateCheck.h"
#include "platform/Clock.h"
#include "platform/ProducerAddress.h"
#include "platform/SettingsStore.h"
#include "store/Query.h"
#include "tests/app/ProducerExchangeFixture.h"
#include "tests/support/UpdateDocumentBuilder.h"
#include "tests/support/Ansi.h"
#include "tests/support/Gzip.h"
#include "tests/support/LoopbackServer.h"
#include "widgets/CollapsibleBarItem.h"
#include "text/DateTime.h"
#include "text/TextUtilities.h"

namespace app_tests {
namespace {

using platform::MessageAnswer;
using testing_support::ansi;

using ProducerExchangeFlowTest = ProducerExchangeTest;


TEST_F(ProducerExchangeFlowTest, TheFirstCheckOffersTheUpdateAndAppliesItWhenAccepted) {
  app::MainWindow& form = StartOnHandbook();
  exchange_test::UpdateDocumentBuilder update;
  update.categories = {{"0", ansi("Общие термины")}};
  update.terms = {{"500", "0", ansi("Дисбактериоз"), ansi("греч."), ansi("нарушение флоры")},
                  {"2", "0", ansi("Бронхит"), "", ansi("воспаление бронхов")}};
  document_ = update.Signed();
  countReply_ = "2|345";
  boxes_.WillAnswer(MessageAnswer::Yes);  // download
  boxes_.WillAnswer(MessageAnswer::No);   // no report

  form.FirstTick();

  const std::vector<testsupport::RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, kCountTarget);
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(requests[0].HeaderCount("Accept-Encoding"), 0u);
  EXPECT_EQ(requests[1].target, kUpdateTarget);
  EXPECT_EQ(requests[1].Header("Accept-Encoding"), "compress; q=.5, gzip");
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[0].text, exchange::UpdateOfferText({"2", "345"}));
  EXPECT_EQ(boxes_.Shown()[0].caption, exchange::UpdateOfferCaption());
  EXPECT_EQ(boxes_.Shown()[1].text, ansi("Вы хотите увидеть список новых и обновленных записей?"));
  EXPECT_EQ(CommittedHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Бронхит"), ansi("Дисбактериоз")}));
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Бронхит"), ansi("Дисбактериоз")}));
  EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), now_);
  std::ifstream copy(text::DataFolder() / "1.txt", std::ios::binary);
  std::ostringstream copied;
  copied << copy.rdbuf();
  EXPECT_EQ(copied.str(), document_) << "the copy of the last update document";
}

TEST_F(ProducerExchangeFlowTest, NothingNewSaysNothingAndDecliningWaitsAWeek) {
  app::MainWindow& form = StartOnHandbook();
  form.CheckForUpdates();
  EXPECT_TRUE(boxes_.Shown().empty()) << "0|0";
  EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), text::EncodeDateTime({.year = 2008, .month = 12, .day = 29}));

  countReply_ = "7|1000";
  boxes_.WillAnswer(MessageAnswer::No);
  form.CheckForUpdates();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(server_.Requests().size(), 2u) << "declined: nothing downloaded";
  EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), now_);

  form.HourlyCheck();  // an hour later: not yet a week
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(ProducerExchangeFlowTest, ATickWhileTheOfferIsOpenStartsNoSecondCheck) {
  app::MainWindow& form = StartOnHandbook();
  countReply_ = "1|10";
  boxes_.WillAnswer(MessageAnswer::No);
  boxes_.WhileShown([&] { form.HourlyCheck(); });
  form.CheckForUpdates();
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(boxes_.Shown().size(), 1u);
}

TEST_F(ProducerExchangeFlowTest, ADownloadAcceptedFromTheScheduledCheckKeepsTheWindowBusyAndCountsTheTerms) {
  app::MainWindow& form = StartOnHandbook();
  exchange_test::UpdateDocumentBuilder update;
  update.categories = {{"0", ansi("Общие термины")}};
  update.terms = {{"500", "0", ansi("Дисбактериоз"), "", "x"}, {"501", "0", ansi("Ежа"), "", "y"}};
  document_ = update.Signed();
  countReply_ = "2|345";
  slowDownload_ = true;
  boxes_.WillAnswer(MessageAnswer::Yes);
  boxes_.WillAnswer(MessageAnswer::No);
  bool busyWhenDone = false;
  QString progressText;
  boxes_.WhileShown([&] {
    if (boxes_.Shown().size() != 2) return;  // the report question, after the terms went in
    busyWhenDone = !form.isEnabled() && QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<QProgressDialog*>(window)) progressText = progress->labelText();
  });

  form.FirstTick();

  EXPECT_TRUE(busyWhenDone);
  EXPECT_EQ(progressText, QStringLiteral("Обновлено записей: 2 из 2"));
  EXPECT_TRUE(form.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The scheduled count request is silent and slow behind a dead link; the person's own request
// ends it instead of waiting for it.
TEST_F(ProducerExchangeFlowTest, ASendDuringTheScheduledCountRequestEndsThatRequestAndGoesThrough) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), testing_support::TermLine(2, "Бронхит", "", "x", 0, "+")});
  form.UpdateCheckHook = nullptr;
  slowCount_ = true;
  countReply_ = "1|10";
  boxes_.WillAnswer(MessageAnswer::Yes);
  bool usableMeanwhile = false;
  QTimer::singleShot(300, &form, [&] {
    usableMeanwhile = form.isEnabled() && QApplication::overrideCursor() == nullptr;
    sendChangesAction()->trigger();
  });

  form.CheckForUpdates();

  EXPECT_TRUE(usableMeanwhile);
  ASSERT_EQ(boxes_.Shown().size(), 2u) << "the send's question and its outcome, no offer";
  EXPECT_EQ(boxes_.Shown()[1].text, ansi("Данные успешно переданы."));
  ASSERT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(server_.Requests()[1].method, "POST");
}

TEST_F(ProducerExchangeFlowTest, ClosingTheWindowEndsTheScheduledCountRequest) {
  app::MainWindow& form = StartOnHandbook();
  slowCount_ = true;
  countReply_ = "1|10";
  QTimer::singleShot(300, &form, [&] { form.close(); });
  QElapsedTimer waited;
  waited.start();

  form.CheckForUpdates();

  EXPECT_LT(waited.elapsed(), 5000) << "the server holds the answer back for ten seconds";
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ProducerExchangeFlowTest, AProducerOutOfReachIsNoNewsToTheReader) {
  qputenv("KORVAND_PRODUCER_URL", "http://127.0.0.1:1");
  app::MainWindow& form = StartOnHandbook();
  form.CheckForUpdates();
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ProducerExchangeFlowTest, SentChangesLeaveTheHandbookAndTheGridOnce) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), Term(1, "Анемия", 0),
                             testing_support::TermLine(2, "Бронхит", "", "x", 0, "+"),
                             testing_support::TermLine(3, "Вирус", "", "y", 0, "*")});
  boxes_.WillAnswer(MessageAnswer::Yes);
  sendChangesAction()->trigger();
  (void)form;

  const std::vector<testsupport::RecordedRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_NE(requests[0].body.find("<title>" + ansi("Бронхит") + "</title>"), std::string::npos);
  EXPECT_NE(requests[0].body.find("<title>" + ansi("Вирус") + "</title>"), std::string::npos);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[1].text, ansi("Данные успешно переданы."));
  EXPECT_EQ(CommittedHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Бронхит")}));
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Бронхит")}));
}

// A producer on https behind a common web server, which compresses every answer and moves the
// exchange's scripts within its own origin: the offer shows the count, the update (in a compressed
// transport around its own gzip) is applied, and the upload's "OK" settles the changes instead of
// failing them. (Going from http to https is followed only where the port stays: see the policy.)
TEST_F(ProducerExchangeFlowTest, AnHttpsServerThatRedirectsWithinItselfAndCompressesItsAnswersIsUnderstood) {
  struct TrustTheTestAuthority {
    QByteArray saved = qgetenv("KORVAND_CA_FILE");
    TrustTheTestAuthority() {
      qputenv("KORVAND_CA_FILE", QByteArray::fromStdString(testsupport::TestAuthority::Shared().CertificateFile()));
    }
    ~TrustTheTestAuthority() {
      if (saved.isEmpty())
        qunsetenv("KORVAND_CA_FILE");
      else
        qputenv("KORVAND_CA_FILE", saved);
    }
  } trust;
  const std::string moved = "/moved";
  testsupport::LoopbackServer* self = nullptr;
  testsupport::LoopbackServer secure(
      [&](const httplib::Request& request, httplib::Response& response) {
        if (!request.path.starts_with(moved)) {
          testsupport::AnswerRedirect(response, request.method == "POST" ? 307 : 301, self->Url(moved + request.target));
          return;
        }
        httplib::Request asked = request;
        asked.target.erase(0, moved.size());
        asked.path.erase(0, moved.size());
        testsupport::AnswerCompressed(response, Answer(asked));  // the update: gzip around its gzip
      },
      testsupport::TestAuthority::Shared().Server());
  self = &secure;
  qputenv("KORVAND_PRODUCER_URL", QByteArray::fromStdString(secure.Url("")));
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), testing_support::TermLine(2, "Бронхит", "", "x", 0, "+"),
                             testing_support::TermLine(3, "Вирус", "", "y", 0, "*")});
  form.UpdateCheckHook = nullptr;
  exchange_test::UpdateDocumentBuilder update;
  update.categories = {{"0", ansi("Общие термины")}};
  update.terms = {{"500", "0", ansi("Дисбактериоз"), "", "x"}};
  document_ = update.Signed();
  countReply_ = "1|345";
  boxes_.WillAnswer(MessageAnswer::Yes);  // download
  boxes_.WillAnswer(MessageAnswer::No);   // no report
  form.FirstTick();

  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[0].text, exchange::UpdateOfferText({"1", "345"}));
  EXPECT_EQ(CommittedHeadwords(), (std::vector<std::string>{ansi("Бронхит"), ansi("Вирус"), ansi("Дисбактериоз")}));

  boxes_.Clear();
  boxes_.WillAnswer(MessageAnswer::Yes);
  sendChangesAction()->trigger();
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[1].text, ansi("Данные успешно переданы."));
  // "*" gone, "+" cleared; the update's term never had a mark.
  EXPECT_EQ(Committed("select EUPH_UID || CHANGED from EUPHEMIZMS order by EUPH_UID"),
            (std::vector<std::string>{"2", ""}));
  const auto requests = secure.Requests();
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[5].method, "POST");
  EXPECT_EQ(requests[5].target, moved + "/includes/dictadd.php");
  EXPECT_EQ(requests[5].body, requests[4].body) << "the same body sent again after the 307";
  EXPECT_EQ(requests[5].Header("Accept-Encoding"), "compress; q=.5, gzip");
  EXPECT_TRUE(server_.Requests().empty());
}

// One edited term with key 7, the title "A" and nothing else: 10 lines, 181 bytes.
TEST_F(ProducerExchangeFlowTest, TheExampleChangeGoesOutAsOneFormFieldByteForByte) {
  Start({SectionLine(0, "Общие термины"), testing_support::TermLine(7, "A", "", "", 0, "+")});
  boxes_.WillAnswer(MessageAnswer::Yes);
  sendChangesAction()->trigger();

  ASSERT_FALSE(boxes_.Shown().empty());
  EXPECT_EQ(boxes_.Shown()[0].text, ansi("Будет произведена посылка 181 байт на сервер производителя"));
  ASSERT_EQ(server_.Requests().size(), 1u);
  const testsupport::RecordedRequest sent = server_.Requests()[0];
  EXPECT_EQ(sent.target, "/includes/dictadd.php");
  const std::string contentType = sent.Header("Content-Type");
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(contentType.rfind(prefix, 0), 0u) << contentType;
  const std::string boundary = contentType.substr(prefix.size());
  EXPECT_EQ(boundary.size(), 8u + 15u) << boundary;
  EXPECT_EQ(sent.body, "--" + boundary +
                           "\r\nContent-Disposition: form-data; name=\"xmlfile\"\r\n\r\n"
                           "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<update>\r\n\r\n<euphemizm>\r\n"
                           "<uid>7</uid>\r\n<title>A</title>\r\n<etiology></etiology>\r\n<description></description>\r\n"
                           "</euphemizm>\r\n</update>\r\n"
                           "\r\n--" + boundary + "--\r\n");
}

// The command clicked as the person clicks it: the error stops in the box, the marks stay, and
// the program goes on to the next command, which sends them once the producer is back.
TEST_F(ProducerExchangeFlowTest, ASendToAProducerOutOfReachShowsTheErrorKeepsTheMarksAndTheProgramGoesOn) {
  const QByteArray reachable = qgetenv("KORVAND_PRODUCER_URL");
  qputenv("KORVAND_PRODUCER_URL", "http://127.0.0.1:1");
  app::MainWindow& form =
      Start({SectionLine(0, "Общие термины"), testing_support::TermLine(2, "Бронхит", "", "x", 0, "+"),
             testing_support::TermLine(3, "Вирус", "", "y", 0, "*")});
  widgets::CollapsibleBarItem& sendItem = actionsBar()->Item(2);
  ASSERT_EQ(sendItem.text(), sendChangesAction()->text());
  boxes_.WillAnswer(MessageAnswer::Yes);
  Click(sendItem, QPoint(5, 5));

  ASSERT_EQ(boxes_.Errors().size(), 1u);
  EXPECT_NE(boxes_.Errors()[0].find("127.0.0.1:1"), std::string::npos) << boxes_.Errors()[0];
  EXPECT_EQ(Committed("select EUPH_UID || CHANGED from EUPHEMIZMS order by EUPH_UID"),
            (std::vector<std::string>{"2+", "3*"}));
  EXPECT_TRUE(form.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  qputenv("KORVAND_PRODUCER_URL", reachable);
  boxes_.Clear();
  boxes_.WillAnswer(MessageAnswer::Yes);
  Click(sendItem, QPoint(5, 5));
  EXPECT_TRUE(boxes_.Errors().empty());
  EXPECT_EQ(server_.Requests().size(), 1u);
  // Settled: the edit's mark gone, the article made here gone until the producer sends it back.
  EXPECT_EQ(Committed("select EUPH_UID || coalesce(CHANGED, '') from EUPHEMIZMS order by EUPH_UID"),
            std::vector<std::string>{"2"});
}

TEST_F(ProducerExchangeFlowTest, ASendTheReaderStartedKeepsTheWindowBusyUntilItEnds) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), testing_support::TermLine(2, "Бронхит", "", "x", 0, "+")});
  bool busyWhileAsked = false;
  boxes_.WillAnswer(MessageAnswer::Yes);
  boxes_.WhileShown([&] {
    busyWhileAsked = busyWhileAsked || (!form.isEnabled() && QApplication::overrideCursor() &&
                                        QApplication::overrideCursor()->shape() == Qt::WaitCursor);
  });
  sendChangesAction()->trigger();
  EXPECT_TRUE(busyWhileAsked);
  EXPECT_TRUE(form.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProducerExchangeFlowTest, ASlowSendShowsItsProgressAndCancelEndsItLikeAFailure) {
  app::MainWindow& form =
      Start({SectionLine(0, "Общие термины"), testing_support::TermLine(3, "Вирус", "", "y", 0, "*")});
  slowUpload_ = true;
  boxes_.WillAnswer(MessageAnswer::Yes);
  bool progressShown = false;
  // Bound to the window, which the test frees: a send that ended early leaves no timer to a later test.
  QTimer::singleShot(1500, &form, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(window);
      if (!progress || !progress->isVisible()) continue;
      progressShown = true;
      progress->findChild<QPushButton*>()->click();  // as the person does
    }
  });
  sendChangesAction()->trigger();
  ASSERT_EQ(boxes_.Errors().size(), 1u) << "the cancelled send ends in the error box";
  EXPECT_EQ(boxes_.Errors()[0], exchange::CancelledText(server_.Url("/includes/dictadd.php")));
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(CommittedHeadwords(), std::vector<std::string>{ansi("Вирус")}) << "nothing settled";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProducerExchangeFlowTest, WithNothingToSendNoProgressShows) {
  Start({SectionLine(0, "Общие термины"), Term(1, "Анемия", 0)});
  bool progressShown = false;
  boxes_.WhileShown([&] {
    // The person reads the message for a while.
    QElapsedTimer reading;
    reading.start();
    while (reading.elapsed() < 800) QApplication::processEvents(QEventLoop::AllEvents, 50);
    for (QWidget* window : QApplication::topLevelWidgets())
      progressShown = progressShown || (qobject_cast<QProgressDialog*>(window) && window->isVisible());
  });
  sendChangesAction()->trigger();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_FALSE(progressShown);
}

TEST_F(ProducerExchangeFlowTest, TheHiddenToolAsksForTheCountAtOnce) {
  StartOnHandbook();
  platform::SettingsStore settings;
  exchange::WriteLastUpdate(settings, now_ - 1);  // a day ago: the schedule would not ask
  toolsBar()->Item(3).click();
  EXPECT_TRUE(boxes_.Shown().empty());
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].target.rfind("/includes/dictupdgz.php?date=", 0), 0u);
}

// Sends `head` under a length announced for twice as much, then closes the connection.
void AnswerCutShort(httplib::Response& response, std::string head) {
  const std::size_t announced = 2 * head.size() + 1;
  response.set_content_provider(announced, "application/octet-stream",
                                [head = std::move(head)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                  return offset == 0 && sink.write(head.data(), head.size());
                                });
}

struct ServerFault {
  const char* name;
  std::function<void(httplib::Response&, const std::string& body)> answer;
};

const ServerFault kFaults[] = {
    {"error status", [](httplib::Response& r, const std::string&) { r.status = 500; }},
    {"reset in the body", [](httplib::Response& r, const std::string& body) { AnswerCutShort(r, body.substr(0, body.size() / 2)); }},
};

// However the download goes wrong, the reader hears nothing of it and the handbook and the date of
// the last update stay, so the next check asks again.
TEST_F(ProducerExchangeFlowTest, ADownloadThatGoesWrongChangesNothingAndSaysNothing) {
  exchange_test::UpdateDocumentBuilder update;
  update.terms = {{"500", "0", ansi("Дисбактериоз"), "", ansi("нарушение флоры")}};
  document_ = update.Signed();
  const std::string packed = testing_support::Gzip(document_);
  std::vector<ServerFault> faults(std::begin(kFaults), std::end(kFaults));
  faults.push_back({"truncated gzip", [&](httplib::Response& r, const std::string&) {
                      r.set_content(packed.substr(0, packed.size() - 12), "application/octet-stream");
                    }});
  // A quarter of a megabyte that inflates past the largest document taken.
  const std::string bomb = testing_support::GzipOfZeros(exchange::kMaxUpdateDocumentBytes + 1);
  faults.push_back({"gzip bomb", [&](httplib::Response& r, const std::string&) {
                      r.set_content(bomb, "application/octet-stream");
                    }});
  app::MainWindow& form = StartOnHandbook();
  const std::vector<std::string> before = CommittedHeadwords();
  const double lastUpdate = text::EncodeDateTime({.year = 2008, .month = 12, .day = 29});
  countReply_ = "1|100";
  for (const ServerFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    fault_ = [&](const httplib::Request& request, httplib::Response& response) {
      if (request.target != kUpdateTarget) return false;
      fault.answer(response, packed);
      return true;
    };
    boxes_.Clear();
    boxes_.WillAnswer(MessageAnswer::Yes);
    QElapsedTimer took;
    took.start();
    form.CheckForUpdates();
    EXPECT_LT(took.elapsed(), 20000);
    ASSERT_EQ(boxes_.Shown().size(), 1u) << "the offer only";
    EXPECT_EQ(CommittedHeadwords(), before);
    EXPECT_EQ(GridHeadwords(), before);
    EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), lastUpdate);
    EXPECT_FALSE(std::filesystem::exists(text::DataFolder() / "1.txt"));
  }
}

// The count request fails silently on an error status or a reply over 64 KB (no memory is spent
// on a server gone wrong); a reply of 64 KB is still offered as it came.
TEST_F(ProducerExchangeFlowTest, ACountReplyIsOfferedAsItCameUpTo64KilobytesAndIsSilentlyDroppedBeyond) {
  app::MainWindow& form = StartOnHandbook();
  const std::string longest = "1|" + std::string(exchange::kMaxUpdateCountReplyBytes - 2, '9');
  const struct {
    const char* name;
    std::string reply;
    int status;
    bool offered;
  } cases[] = {
      {"64 KB", longest, 200, true},
      {"a byte more", longest + "9", 200, false},
      {"a megabyte", std::string(1 << 20, '7'), 200, false},
      {"error status", "1|100", 503, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fault_ = [&](const httplib::Request&, httplib::Response& response) {
      response.status = c.status;
      response.set_content(c.reply, "application/octet-stream");
      return true;
    };
    boxes_.Clear();
    {
      platform::SettingsStore settings;
      exchange::WriteLastUpdate(settings, 39811.0);
    }
    if (c.offered) boxes_.WillAnswer(MessageAnswer::No);
    toolsBar()->Item(3).click();  // asks at once, whatever the date
    if (c.offered) {
      ASSERT_EQ(boxes_.Shown().size(), 1u);
      EXPECT_EQ(boxes_.Shown()[0].text, exchange::UpdateOfferText(exchange::SplitUpdateCountReply(c.reply)));
    } else {
      EXPECT_TRUE(boxes_.Shown().empty());
      EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), 39811.0) << "as after a failed request";
    }
  }
  (void)form;
}

// Sending is the reader's own act: a failure comes out in the error box as the error that ended
// it, and the local changes stay to be sent again.
TEST_F(ProducerExchangeFlowTest, ASendThatGoesWrongShowsItsErrorAndKeepsTheChanges) {
  Start({SectionLine(0, "Общие термины"), testing_support::TermLine(2, "Бронхит", "", "x", 0, "+"),
         testing_support::TermLine(3, "Вирус", "", "y", 0, "*")});
  for (const ServerFault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    fault_ = [&](const httplib::Request&, httplib::Response& response) {
      fault.answer(response, "OK and some more text to cut");
      return true;
    };
    const std::string error = SendAndTakeTheError();
    EXPECT_NE(error.find("/includes/dictadd.php"), std::string::npos) << error;
    EXPECT_EQ(boxes_.Shown().size(), 2u) << "the question and the error box only";
    EXPECT_EQ(CommittedHeadwords(), (std::vector<std::string>{ansi("Бронхит"), ansi("Вирус")}));
  }
}

// The hourly timer's tick where the date of the last update can be neither read nor written (a
// date out of range alone is taken as absent and replaced once): every check fails in the error
// box, the producer is not asked, and the program goes on.
TEST_F(ProducerExchangeFlowTest, ASettingsFileThatCannotBeWrittenFailsEveryHourlyCheckInTheErrorBoxAndTheProgramGoesOn) {
  const std::filesystem::path file = platform::SettingsStore::DefaultFile();
  std::filesystem::create_directories(file);  // a folder where the file would be
  app::MainWindow& form = StartOnHandbook();
  for (std::size_t hour = 1; hour <= 2; ++hour) {
    SCOPED_TRACE(hour);
    QTimerEvent tick(hourlyCheck()->timerId());
    QApplication::sendEvent(hourlyCheck(), &tick);
    ASSERT_EQ(boxes_.Errors().size(), hour);
    EXPECT_NE(boxes_.Errors().back().find(file.string()), std::string::npos) << boxes_.Errors().back();
  }
  EXPECT_EQ(boxes_.Shown().size(), 2u) << "the error boxes only";
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_TRUE(hourlyCheck()->isActive());
  EXPECT_FALSE(form.CheckWaiting());

  // The person's own check reads no date: it still asks.
  form.QueryUpdateCount();
  EXPECT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(boxes_.Shown().size(), 2u);
}

// Only "Нет" declines: Esc or the close button leave the date of the last update, so the offer
// comes again at the next check.
TEST_F(ProducerExchangeFlowTest, AnOfferClosedWithoutAnAnswerComesAgain) {
  app::MainWindow& form = StartOnHandbook();
  const double firstRun = text::EncodeDateTime({.year = 2008, .month = 12, .day = 29});
  countReply_ = "7|1000";
  boxes_.WillAnswer(MessageAnswer::Cancel);
  form.CheckForUpdates();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), firstRun);

  boxes_.WillAnswer(MessageAnswer::No);
  form.HourlyCheck();
  EXPECT_EQ(boxes_.Shown().size(), 2u) << "offered again an hour later";
  EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), now_);
}

// The producer's message comes first; every statement the store rejects and every term that would
// overwrite a reader's own article are listed in one message after the last statement and before
// the question about the report; the rest is applied and the update completes.
TEST_F(ProducerExchangeFlowTest, WhatAnUpdateDidNotApplyIsOneMessageBeforeTheReportQuestion) {
  app::MainWindow& form = Start({SectionLine(0, "Общие термины"), Term(1, "Анемия", 0),
                             testing_support::TermLine(1000000001, "Мой", "", "свой", 0, "*")});
  form.UpdateCheckHook = nullptr;
  const std::string tooLong(251, 't');  // a headword holds 250 characters
  exchange_test::UpdateDocumentBuilder update;
  update.info = ansi("Привет");
  update.categories = {{"0", ansi("Общие термины")}};
  update.terms = {{"40", "0", tooLong, "", "a"},
                  {"41", "0", tooLong, "", "b"},
                  {"1000000001", "0", ansi("Чужой"), "", "c"},
                  {"500", "0", ansi("Дисбактериоз"), "", "d"}};
  document_ = update.Signed();
  countReply_ = "4|100";
  boxes_.WillAnswer(MessageAnswer::Yes);
  boxes_.WillAnswer(MessageAnswer::No);

  form.CheckForUpdates();

  ASSERT_EQ(boxes_.Shown().size(), 4u) << "the offer, the message, what was not applied, the report question";
  EXPECT_EQ(boxes_.Shown()[1].text, ansi("Привет"));
  const std::string& notApplied = boxes_.Shown()[2].text;
  for (const std::string& part : {"\"" + tooLong + "\", \"\", \"a\", \"0\", \"40\")",
                                  "\"" + tooLong + "\", \"\", \"b\", \"0\", \"41\")", std::string("1000000001")})
    EXPECT_NE(notApplied.find(part), std::string::npos) << part;
  EXPECT_EQ(boxes_.Shown()[3].text, ansi("Вы хотите увидеть список новых и обновленных записей?"));
  EXPECT_EQ(Committed("select EUPH_UID || ':' || EUPHEMIZM || ':' || coalesce(CHANGED, '') from EUPHEMIZMS "
                      "order by EUPH_UID"),
            (std::vector<std::string>{ansi("1:Анемия:"), ansi("500:Дисбактериоз:"), ansi("1000000001:Мой:*")}));
  EXPECT_DOUBLE_EQ(exchange::ReadLastUpdate(platform::SettingsStore()), now_) << "the update completed";
}

// Settled and kept before the person is told: a program ended while "Данные успешно переданы." is
// up sends nothing again. An article made here goes once sent, edited or not: the producer sends
// it back under a key of its own.
TEST_F(ProducerExchangeFlowTest, ASendIsSettledAndKeptBeforeItsSuccessIsShown) {
  Start({SectionLine(0, "Общие термины"), Term(1, "Анемия", 0),
         testing_support::TermLine(2, "Бронхит", "", "x", 0, "+"),
         testing_support::TermLine(3, "Вирус", "", "y", 0, "*"),
         testing_support::TermLine(1000000004, "Свой", "", "z", 0, "+")});
  boxes_.WillAnswer(MessageAnswer::Yes);
  std::vector<std::string> keptWhileTold;
  boxes_.WhileShown([&] {
    if (boxes_.Shown().back().text == ansi("Данные успешно переданы."))
      keptWhileTold = Committed("select EUPH_UID || coalesce(CHANGED, '') from EUPHEMIZMS order by EUPH_UID");
  });
  sendChangesAction()->trigger();

  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_NE(server_.Requests()[0].body.find("<uid>1000000004</uid>"), std::string::npos);
  EXPECT_EQ(keptWhileTold, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(GridHeadwords(), (std::vector<std::string>{ansi("Анемия"), ansi("Бронхит")}));
}

// The producer has the changes once it said "OK": if the handbook cannot settle them, the error
// says so, and no success is reported.
TEST_F(ProducerExchangeFlowTest, ASettlingThatFailsAfterOkSaysTheProducerHasTheChanges) {
  testing_support::MakeHandbookDatabase(
      dir_, {SectionLine(0, "Общие термины"), testing_support::TermLine(3, "Вирус", "", "y", 0, "*")},
      "DB/HANDBOOK.GDB");
  testing_support::RefuseTermDeletes(DatabaseFile());
  StartWithoutDatabase();
  boxes_.WillAnswer(MessageAnswer::Yes);
  sendChangesAction()->trigger();
  ASSERT_EQ(boxes_.Errors().size(), 1u);
  const std::string error = boxes_.Errors()[0];
  EXPECT_NE(error.find(ansi("уже переданы производителю")), std::string::npos) << error;
  EXPECT_NE(error.find("TERM_DELETES_REFUSED"), std::string::npos) << error;
  EXPECT_EQ(boxes_.Shown().size(), 2u) << "the question and the error box, no success";
  EXPECT_EQ(server_.Requests().size(), 1u);
}

}  // namespace
}  // namespace app_tests
