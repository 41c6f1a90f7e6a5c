/*
 * Stores readers' change sets in CHANGE_SETS and RECEIVED_TERMS and reads them back.
 * ChangeSetFault checks the lengths before StoreChangeSet writes a whole set in one
 * CommitOrRollBack transaction, with the set's number taken from GEN_CHANGE_SET.
 * ForEachReceivedTerm streams the join of both tables ordered by set and term, and ReadChangeSets
 * regroups that stream into whole sets. SendersBefore lists the senders seen before a given time.
 */
#include "producer/ChangeSets.h"

#include "producer/CommitOrRollBack.h"
#include "producer/TimestampText.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"

namespace producer {
namespace {

std::optional<int> OptionalInteger(const store::Field& field) {
  // A NULL column becomes "no value" rather than 0, which keeps a created term (no uid) apart from
  // a uid of 0.
  if (field.IsNull()) return std::nullopt;
  return field.AsInteger();
}

// "10-DEC-2026 9:05:00.0000" as the engine writes a timestamp, without the ten-thousandths.
std::string WithoutFraction(std::string time) {
  // The last dot is the one cut at. A text without a dot is returned as it is.
  if (const std::size_t dot = time.rfind('.'); dot != std::string::npos) time.erase(dot);
  return time;
}

}  // namespace

// The check stops at the first fault. Lengths are std::string sizes, so they count bytes. Example:
// a 251-byte title in the second term gives "title longer than 250 in term 2".
std::string ChangeSetFault(const std::vector<exchange::ReceivedTerm>& terms) {
  if (terms.empty()) return "no terms";
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const std::string where = " in term " + std::to_string(i + 1);
    if (terms[i].title.size() > kLongestTitle) return "title longer than " + std::to_string(kLongestTitle) + where;
    if (terms[i].etiology.size() > kLongestEtiology)
      return "etiology longer than " + std::to_string(kLongestEtiology) + where;
  }
  return {};
}

int StoreChangeSet(store::Database& database, std::string_view sender, text::DateTime receivedAt,
                   const std::vector<exchange::ReceivedTerm>& terms, const std::function<bool()>& keepGoing) {
  // Everything inside this lambda is one transaction. Any throw, StoreAbandoned included, rolls
  // back the set row and every term row written so far.
  return CommitOrRollBack(database, [&] {
    store::Query number(database);
    number.SetSQL("select gen_id(GEN_CHANGE_SET, 1) as ID from RDB$DATABASE");
    number.Open();
    const int setId = number.FieldByName("ID").AsInteger();
    store::SqlExecutor insert(database);
    insert.SetSQL("insert into CHANGE_SETS (SET_ID, SENDER, RECEIVED_AT) values (?, ?, ?)");
    // Only the first 64 characters of the sender are stored.
    insert.ExecQuery({std::to_string(setId), std::string(sender.substr(0, 64)), TimestampText(receivedAt)});
    insert.SetSQL(
        "insert into RECEIVED_TERMS (SET_ID, TERM_NO, EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION) "
        "values (?, ?, ?, ?, ?, ?)");
    for (std::size_t i = 0; i < terms.size(); ++i) {
      // With i a multiple of 256, keepGoing is asked before the 1st, 257th, 513th term, and so on.
      if (i % 256 == 0 && !keepGoing()) throw StoreAbandoned();
      const exchange::ReceivedTerm& term = terms[i];
      // TERM_NO is 1-based (i + 1), matching the numbering ChangeSetFault reports.
      insert.ExecQuery({std::to_string(setId), std::to_string(i + 1),
                        term.uid ? std::optional(std::to_string(*term.uid)) : std::nullopt, term.title,
                        term.etiology, term.description});
    }
    // This check runs after the last term and before the commit, so a stop that comes during the
    // final batch still leaves nothing stored.
    if (!keepGoing()) throw StoreAbandoned();
    return setId;
  });
}

void ForEachReceivedTerm(store::Database& database, bool undecidedOnly, std::size_t longestText,
                         const std::function<void(const ChangeSetRow& set, const ReceivedTermRow& term)>& each) {
  const std::string n = std::to_string(longestText);
  // A longestText of 0 reads the whole texts. Example: with 100, the SQL reads
  // "substring(t.ETIOLOGY from 1 for 100)".
  const std::string etiology = longestText ? "substring(t.ETIOLOGY from 1 for " + n + ")" : "t.ETIOLOGY";
  const std::string description = longestText ? "substring(t.DESCRIPTION from 1 for " + n + ")" : "t.DESCRIPTION";
  store::Query query(database);
  // char_length is taken from the full column, so the lengths stay true even when the texts are
  // cut.
  query.SetSQL("select s.SET_ID, s.SENDER, s.RECEIVED_AT, t.TERM_NO, t.EUPH_UID, t.EUPHEMIZM, " + etiology +
               " as ETIOLOGY, char_length(t.ETIOLOGY) as ETIOLOGY_LENGTH, " + description +
               " as DESCRIPTION, char_length(t.DESCRIPTION) as DESCRIPTION_LENGTH, t.DECISION, t.PUBLISHED_UID "
               "from CHANGE_SETS s join RECEIVED_TERMS t on t.SET_ID = s.SET_ID " +
               std::string(undecidedOnly ? "where exists (select 1 from RECEIVED_TERMS u where u.SET_ID = s.SET_ID "
                                           "and u.DECISION is null) "
                                         : "") +
               "order by s.SET_ID, t.TERM_NO");
  query.Open();
  ChangeSetRow set;
  for (query.First(); !query.Eof(); query.Next()) {
    const int setId = query.FieldByName("SET_ID").AsInteger();
    // The header is read only when SET_ID changes, and its terms list stays empty.
    if (set.setId != setId) {
      set = {setId, query.FieldByName("SENDER").AsString(), WithoutFraction(query.FieldByName("RECEIVED_AT").AsString()), {}};
    }
    const store::Field& etiologyLength = query.FieldByName("ETIOLOGY_LENGTH");
    const store::Field& descriptionLength = query.FieldByName("DESCRIPTION_LENGTH");
    // A NULL length counts as 0.
    each(set, {query.FieldByName("TERM_NO").AsInteger(), OptionalInteger(query.FieldByName("EUPH_UID")),
               query.FieldByName("EUPHEMIZM").AsString(), query.FieldByName("ETIOLOGY").AsString(),
               query.FieldByName("DESCRIPTION").AsString(), query.FieldByName("DECISION").AsString(),
               OptionalInteger(query.FieldByName("PUBLISHED_UID")),
               etiologyLength.IsNull() ? 0 : static_cast<std::size_t>(etiologyLength.AsInteger()),
               descriptionLength.IsNull() ? 0 : static_cast<std::size_t>(descriptionLength.AsInteger())});
  }
}

std::vector<std::string> SendersBefore(store::Database& database, text::DateTime before, int most) {
  store::Query query(database);
  // `most` is put into the SQL as a number. Each sender appears once, placed by its latest set
  // before `before`, newest first.
  query.SetSQL("select first " + std::to_string(most) +
               " SENDER, max(RECEIVED_AT) from CHANGE_SETS where RECEIVED_AT < ? group by SENDER order by 2 desc");
  query.Open({TimestampText(before)});
  std::vector<std::string> senders;
  for (query.First(); !query.Eof(); query.Next()) senders.push_back(query.FieldByName("SENDER").AsString());
  return senders;
}

std::vector<ChangeSetRow> ReadChangeSets(store::Database& database, bool undecidedOnly) {
  std::vector<ChangeSetRow> sets;
  // Passing 0 reads the texts whole. A new row is started whenever the set number changes, which
  // relies on the query's order.
  ForEachReceivedTerm(database, undecidedOnly, 0, [&](const ChangeSetRow& set, const ReceivedTermRow& term) {
    if (sets.empty() || sets.back().setId != set.setId) sets.push_back(set);
    sets.back().terms.push_back(term);
  });
  return sets;
}

}  // namespace producer
