/*
 * Reads and settles the locally changed terms through one caller's query: each helper replaces its
 * SQL, opens it, reads or just runs it, and closes it again. Reading takes the edited terms first,
 * then the created ones; settling runs its three statements in order, then commits.
 */
#include "exchange/ChangedTerms.h"

#include <string>
#include <string_view>

#include "store/Database.h"
#include "store/Query.h"
#include "store/LocalKeyRange.h"
#include "store/Statements.h"
#include "text/Format.h"

namespace exchange {
namespace {

void AppendRows(store::Query& query, std::string_view select, std::vector<store::TermRecord>& terms) {
  query.SetSQL(std::string(select));
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) terms.push_back(store::ReadTermRecord(query));
  query.Close();
}

void Execute(store::Query& query, std::string_view statement) {
  query.SetSQL(std::string(statement));
  query.Open();
  query.Close();
}

}  // namespace

std::vector<store::TermRecord> ReadChangedTerms(store::Query& query) {
  // Every article is sent: fetched with its row rather than one by one afterwards.
  struct BlobsWithRows {
    store::Query& query;
    // The guard turns row blobs back off on return or on a thrown error alike.
    explicit BlobsWithRows(store::Query& q) : query(q) { query.SetBlobsWithRows(true); }
    ~BlobsWithRows() { query.SetBlobsWithRows(false); }
  } withRows(query);
  std::vector<store::TermRecord> terms;
  AppendRows(query, store::statements::SelectEditedTerms, terms);
  AppendRows(query, store::statements::SelectCreatedTerms, terms);
  return terms;
}

void SettleSentChanges(store::Query& query, store::Database& database) {
  Execute(query, store::statements::DeleteCreatedTerms);
  // Format puts the bottom of the readers' key range into the statement text.
  Execute(query, text::Format(store::statements::DeleteSentLocalTerms, {store::kLocalKeyBottom}));
  Execute(query, store::statements::ClearEditedMarks);
  // Committing before returning keeps the three changes together on disk.
  database.CommitRetaining();
}

}  // namespace exchange
