#pragma once
// The desk's sessions: a random 256-bit token for the cookie, and a second one that every form
// carries (bound to the session, so a form of another session or none is refused). A session ends
// after 30 minutes without a request, 12 hours after it began, or when its editor logs out, is
// removed or gets a new password. Safe to use from several threads.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace producer::desk {

struct DeskSession {
  std::string editor;
  std::string formToken;
};

class DeskSessions {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::minutes kIdleLimit{30};
  static constexpr std::chrono::hours kWholeLimit{12};

  explicit DeskSessions(std::function<Clock::time_point()> now = Clock::now);

  // A new session for the editor; returns its cookie token.
  std::string Open(const std::string& editor);
  // The session of a cookie token, its idle time started anew; none when unknown or expired
  // (an expired one is forgotten).
  std::optional<DeskSession> Find(const std::string& token);
  // Whether a form's token is the one of the cookie's live session (compared in constant time).
  bool FormTokenMatches(const std::string& token, const std::string& formToken);
  void Close(const std::string& token);
  void CloseEveryOneOf(const std::string& editor);

 private:
  struct Entry {
    DeskSession session;
    Clock::time_point began;
    Clock::time_point lastSeen;
  };
  // The entry when live; an expired one is erased. Call under the lock.
  Entry* Live(const std::string& token);

  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  std::map<std::string, Entry> sessions_;
};

// 32 random bytes from the system's generator, as 64 hexadecimal digits.
std::string RandomToken();

}  // namespace producer::desk
