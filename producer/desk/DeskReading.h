#pragma once
// What the desk's pages show from the producer's database, read with one statement each and
// filtered in SQL. Texts come back in UTF-8.
#include <optional>
#include <string>
#include <vector>

namespace store {
class Database;
}

namespace producer::desk {

struct InboxFilter {
  bool undecidedOnly = true;
  std::optional<int> category;  // sets with a term of a published article in it
  std::string text;             // sets with a term whose headword, origin or text contains it
};

struct InboxRow {
  int setId = 0;
  std::string receivedAt;  // "YYYY-MM-DD HH:MM:SS"
  std::string sender;
  int terms = 0;
  int undecided = 0;
};

// Newest first, at most `most`.
std::vector<InboxRow> ReadInbox(store::Database& database, const InboxFilter& filter, int most);

struct Article {
  std::string headword, origin, description;
  std::optional<int> category;
};

struct ReceivedForReview {
  int setId = 0, termNo = 0;
  std::optional<int> readerKey;
  Article proposed;
  std::optional<Article> published;  // none: a new article
  std::optional<int> publishedKey;
  std::string decision;              // "", "accepted" or "rejected"
};

std::vector<ReceivedForReview> ReadSetTerms(store::Database& database, int setId);
std::optional<ReceivedForReview> ReadReceivedTerm(store::Database& database, int setId, int termNo);

struct Category {
  int key = 0;
  std::string name;
};
std::vector<Category> ReadCategories(store::Database& database);

struct Publication {
  int id = 0;
  std::string at;
  std::string what;
};
std::vector<Publication> ReadPublications(store::Database& database, int most);

// What the next publication would carry: articles and categories never published, and their
// size in bytes as stored.
struct Unpublished {
  int categories = 0;
  int terms = 0;
  long long bytes = 0;
};
Unpublished ReadUnpublished(store::Database& database);

}  // namespace producer::desk
