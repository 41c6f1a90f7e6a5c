#pragma once
// The editorial desk: its pages and actions, behind whatever server carries the requests. It keeps
// an attachment of its own to the producer's database, so the desk's work never waits in the
// readers' queue, and serves one request at a time on it (editors are few).
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "producer/desk/DeskHttp.h"
#include "producer/desk/DeskSessions.h"
#include "producer/desk/LoginThrottle.h"
#include "store/Database.h"

namespace producer::desk {

class DeskSite {
 public:
  // Attaches to the producer's database and makes the desk's tables where missing.
  // `now` is the sessions' and the throttle's clock.
  explicit DeskSite(const std::string& databaseName,
                    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now);

  DeskReply Handle(const DeskRequest& request);

  DeskSessions& Sessions() { return sessions_; }
  LoginThrottle& Throttle() { return throttle_; }

 private:
  DeskReply LogIn(const DeskRequest& request);
  DeskReply Route(const DeskRequest& request, const std::string& editor, const std::string& formToken);
  DeskReply Decide(const DeskRequest& request, const std::string& editor, const std::string& formToken);
  DeskReply Publish(const DeskRequest& request, const std::string& editor, const std::string& formToken);
  DeskReply TermPage(int setId, int termNo, const std::string& editor, const std::string& formToken,
                     const std::string& message);

  std::mutex database_mutex_;
  store::Database database_;
  DeskSessions sessions_;
  LoginThrottle throttle_;
};

}  // namespace producer::desk
