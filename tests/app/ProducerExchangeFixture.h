#pragma once
// The main window on a handbook with a real producer server on 127.0.0.1 that answers the count,
// the download and the upload as the test says, slowly when asked to; the clock stands still.
#include <QByteArray>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "exchange/HttpError.h"
#include "platform/Clock.h"
#include "store/Database.h"
#include "store/Query.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/Gzip.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/UserDataFolder.h"
#include "text/DateTime.h"
#include "text/TextUtilities.h"

namespace app_tests {

inline constexpr const char* kCountTarget = "/includes/dictupdgz.php?date=2008-12-29%2000:00:00&count=1";
inline constexpr const char* kUpdateTarget = "/includes/dictupdgz.php?date=2008-12-29%2000:00:00";

class ProducerExchangeTest : public MainWindowTest {
 protected:
  ProducerExchangeTest() {
    qputenv("KORVAND_PRODUCER_URL", QByteArray::fromStdString(server_.Url("")));
    platform::SetClock([this] { return now_; });
  }
  ~ProducerExchangeTest() override { platform::ResetClock(); }

  app::MainWindow& StartOnHandbook() {
    app::MainWindow& form =
        Start({SectionLine(0, "Общие термины"), Term(1, "Анемия", 0), Term(2, "Бронхит", 0)});
    form.UpdateCheckHook = nullptr;
    return form;
  }

  // What the other attachment sees: only what was committed; the first column of each row.
  std::vector<std::string> Committed(const std::string& sql) const {
    store::Database other;
    other.Open(DatabaseFile());
    store::Query query(other);
    query.SetSQL(sql);
    query.Open();
    std::vector<std::string> values;
    for (int row = 0; row < query.RecordCount(); ++row) values.emplace_back(query.Text(row, 0));
    return values;
  }
  std::vector<std::string> CommittedHeadwords() const {
    return Committed("select EUPHEMIZM from EUPHEMIZMS order by EUPH_UID");
  }

  // Sends the local changes, the reader answering the question with Yes: the text of the error box
  // the send ended with, empty when none came.
  std::string SendAndTakeTheError() {
    boxes_.Clear();
    boxes_.WillAnswer(platform::MessageAnswer::Yes);
    sendChangesAction()->trigger();
    const std::vector<std::string> errors = boxes_.Errors();
    EXPECT_LE(errors.size(), 1u);
    return errors.empty() ? std::string() : errors.back();
  }

  std::string Answer(const httplib::Request& request) {
    if (request.target.ends_with("&count=1")) {
      if (slowCount_) server_.Pause(std::chrono::seconds(10));
      if (countDelay_.count() > 0) server_.Pause(countDelay_);
      return countReply_;
    }
    if (request.target == kUpdateTarget) {
      if (slowDownload_) server_.Pause(std::chrono::milliseconds(1200));
      return testing_support::Gzip(document_);
    }
    if (request.path == "/includes/dictadd.php") {
      if (slowUpload_) server_.Pause(std::chrono::seconds(10));
      return uploadReply_;
    }
    return "?";
  }

  const text::DateTime now_ = text::EncodeDateTime({.year = 2026, .month = 12, .day = 10, .hour = 12});
  testing_support::UserDataFolder data_{dir_.path() / "data"};
  std::string countReply_ = "0|0";
  std::string uploadReply_ = "OK";
  bool slowUpload_ = false;
  bool slowCount_ = false;
  std::chrono::milliseconds countDelay_{0};
  bool slowDownload_ = false;
  std::string document_;
  // Answers a request in its own way when it returns true, as a server gone wrong would.
  std::function<bool(const httplib::Request&, httplib::Response&)> fault_;
  testsupport::LoopbackServer server_{[this](const httplib::Request& request, httplib::Response& response) {
    if (fault_ && fault_(request, response)) return;
    // Not a text type: the server would gzip a text answer once more for a client that accepts it.
    response.set_content(Answer(request), "application/octet-stream");
  }};
};

}  // namespace app_tests
