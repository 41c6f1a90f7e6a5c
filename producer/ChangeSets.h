#pragma once
// The change sets readers sent, kept for the editors: who sent them, when, and each term as sent.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ChangeDocumentReader.h"
#include "text/DateTime.h"

namespace store {
class Database;
}

namespace producer {

inline constexpr const char* kAccepted = "accepted";
inline constexpr const char* kRejected = "rejected";

struct ReceivedTermRow {
  int termNo = 0;                  // 1-based, in document order
  std::optional<int> uid;          // the reader's key of an edited term; none for a created one
  std::string title;
  std::string etiology;
  std::string description;
  std::string decision;            // "", kAccepted or kRejected
  std::optional<int> publishedUid;  // the published term an accepted one became
  // The whole texts' lengths in characters, when they were read shortened.
  std::size_t etiologyLength = 0;
  std::size_t descriptionLength = 0;
};

struct ChangeSetRow {
  int setId = 0;
  std::string sender;
  std::string receivedAt;  // as the engine writes it: "10-DEC-2026 9:05:00"
  std::vector<ReceivedTermRow> terms;
};

// The longest title and origin the handbook's columns hold.
inline constexpr std::size_t kLongestTitle = 250;
inline constexpr std::size_t kLongestEtiology = 2000;

// Empty when every term fits the handbook's columns; else a short reason.
std::string ChangeSetFault(const std::vector<exchange::ReceivedTerm>& terms);

// Thrown by StoreChangeSet when told to stop before the commit.
class StoreAbandoned : public std::runtime_error {
 public:
  StoreAbandoned() : std::runtime_error("the change set was abandoned before it was stored") {}
};

// Stores the set and commits; returns its number. On an error nothing of it stays. `keepGoing` is
// asked now and then (a large set takes seconds) and last just before the commit: when it says
// no, the set is rolled back and StoreAbandoned thrown.
int StoreChangeSet(store::Database& database, std::string_view sender, text::DateTime receivedAt,
                   const std::vector<exchange::ReceivedTerm>& terms,
                   const std::function<bool()>& keepGoing = [] { return true; });

// The senders of sets received before `before`, the latest first, `most` at most.
std::vector<std::string> SendersBefore(store::Database& database, text::DateTime before, int most);

// Every set by number, or only those with a term still undecided.
std::vector<ChangeSetRow> ReadChangeSets(store::Database& database, bool undecidedOnly);

// The same a term at a time, without holding them all (`set` has no terms); when `longestText` is
// not 0, the origin and the description are read only that far (the lengths tell how long they are).
void ForEachReceivedTerm(store::Database& database, bool undecidedOnly, std::size_t longestText,
                         const std::function<void(const ChangeSetRow& set, const ReceivedTermRow& term)>& each);

}  // namespace producer
