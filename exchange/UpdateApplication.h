#pragma once
// Applies a read update document to the handbook: the categories (committed on their own once all
// are read), the terms, and the commit that ends a whole document. It shows nothing: a change
// statement the store rejects and a term the update may not touch are reported back, and the run
// goes on with the next one. A commit closes every open query: the caller lists what it shows
// again, whatever way this ends.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/UpdateRecords.h"

namespace store {
class Database;
class Query;
}  // namespace store

namespace exchange {

// The parts of the handbook's state an update touches, all on the one transaction.
struct UpdateTarget {
  store::Database& database;
  store::Query& lookups;  // finds the stored category or term by its key
};

struct UpdateApplication {
  // Complete: everything applied and committed; the caller records the date of this update.
  // InvalidData and DigestMismatch: the date stays, so the next check asks for the same period
  // again; a mismatch applied nothing.
  UpdateOutcome outcome = UpdateOutcome::DigestMismatch;
  // The titles of the new and updated terms in document order, those whose statement failed
  // included: the report list.
  std::vector<std::string> reportTitles;
  // What was not applied, in document order: each rejected statement as its text, and each term
  // skipped because it would have overwritten a reader's own article.
  std::vector<std::string> notApplied;
};

// Told before the first term and after each one: how many of all terms have been applied.
using TermsAppliedProgress = std::function<void(std::size_t applied, std::size_t all)>;

// Throws DatabaseError when a look-up or a commit fails.
UpdateApplication ApplyUpdateDocument(const UpdateTarget& target, const UpdateDocument& document,
                                      const TermsAppliedProgress& progress = {});

// The one message that lists what an update did not apply: the first 30, then "…". Windows-1251.
inline constexpr std::size_t kNotAppliedShown = 30;
std::string NotAppliedMessage(const std::vector<std::string>& notApplied);

}  // namespace exchange
