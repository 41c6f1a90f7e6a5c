/*
 * Sessions live only in this process's memory, in a map from cookie token to entry guarded by one
 * mutex. Open stores a fresh pair of tokens, Find and FormTokenMatches both pass through Live,
 * which drops an expired entry and otherwise moves its idle clock forward, and Close and
 * CloseEveryOneOf erase entries outright.
 */
#include "producer/desk/DeskSessions.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace producer::desk {

std::string RandomToken() {
  // Run on every token: sodium_init returns a negative value only on failure, and a repeated call
  // just returns 1.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  std::array<unsigned char, 32> bytes;
  randombytes_buf(bytes.data(), bytes.size());
  // Two digits per byte plus the terminating NUL that sodium_bin2hex writes; the returned string
  // leaves the NUL out.
  std::array<char, 2 * 32 + 1> hex;
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  return std::string(hex.data(), 2 * bytes.size());
}

DeskSessions::DeskSessions(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

std::string DeskSessions::Open(const std::string& editor) {
  const Clock::time_point at = now_();
  std::string token = RandomToken();
  const std::lock_guard lock(mutex_);
  sessions_[token] = Entry{{editor, RandomToken()}, at, at};
  return token;
}

DeskSessions::Entry* DeskSessions::Live(const std::string& token) {
  const auto found = sessions_.find(token);
  if (found == sessions_.end()) return nullptr;
  const Clock::time_point at = now_();
  Entry& entry = found->second;
  // Either limit ends it: opened at 0:00, seen at 11:50 and asked at 12:00, it has been idle 10
  // minutes but is 12 hours old, so it is erased.
  if (at - entry.lastSeen >= kIdleLimit || at - entry.began >= kWholeLimit) {
    sessions_.erase(found);
    return nullptr;
  }
  entry.lastSeen = at;
  return &entry;
}

std::optional<DeskSession> DeskSessions::Find(const std::string& token) {
  const std::lock_guard lock(mutex_);
  const Entry* entry = Live(token);
  if (!entry) return std::nullopt;
  return entry->session;
}

bool DeskSessions::FormTokenMatches(const std::string& token, const std::string& formToken) {
  const std::lock_guard lock(mutex_);
  const Entry* entry = Live(token);
  // The lengths are compared first because sodium_memcmp compares a fixed count of bytes from
  // both.
  if (!entry || formToken.size() != entry->session.formToken.size()) return false;
  return sodium_memcmp(formToken.data(), entry->session.formToken.data(), formToken.size()) == 0;
}

void DeskSessions::Close(const std::string& token) {
  const std::lock_guard lock(mutex_);
  sessions_.erase(token);
}

void DeskSessions::CloseEveryOneOf(const std::string& editor) {
  const std::lock_guard lock(mutex_);
  std::erase_if(sessions_, [&](const auto& entry) { return entry.second.session.editor == editor; });
}

}  // namespace producer::desk
