/*
 * Records the editors' accept and reject decisions on a received change set, each call inside one
 * CommitOrRollBack transaction. Choose reads the set's rows from RECEIVED_TERMS and keeps the
 * undecided terms asked for, or throws DecisionError. Accept then either rewrites a published
 * EUPHEMIZMS row or inserts a new one keyed by ProducerKeys, and Decisions marks each term in
 * RECEIVED_TERMS with its outcome. RejectChanges only marks. The optional `record` callback runs
 * last inside the transaction body, after every term is written.
 */
#include "producer/EditorDecisions.h"

#include <set>
#include <string>

#include "producer/ChangeSets.h"
#include "producer/CommitOrRollBack.h"
#include "producer/ProducerDatabase.h"
#include "producer/PublishedHandbook.h"
#include "producer/TimestampText.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"

namespace producer {
namespace {

// One term's fields copied out of RECEIVED_TERMS; `uid` is empty when EUPH_UID is null, that is,
// for a term the reader created.
struct Undecided {
  int termNo;
  std::optional<int> uid;
  std::string title, etiology, description;
};

// The terms asked for, all undecided; throws DecisionError otherwise.
std::vector<Undecided> Choose(store::Database& database, int setId, const std::vector<int>& termNos) {
  store::Query query(database);
  query.SetSQL(
      "select TERM_NO, EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, DECISION from RECEIVED_TERMS "
      "where SET_ID = ? order by TERM_NO");
  query.Open({std::to_string(setId)});
  // No rows at all is reported as a missing set, so a set id with no terms reads the same as an
  // unknown one.
  if (query.Eof()) throw DecisionError("there is no change set " + std::to_string(setId));
  const std::set<int> asked(termNos.begin(), termNos.end());
  std::vector<Undecided> chosen;
  std::set<int> found;
  for (query.First(); !query.Eof(); query.Next()) {
    const int termNo = query.FieldByName("TERM_NO").AsInteger();
    // An empty `termNos` takes every term of the set; otherwise only the numbers asked for.
    // Because `asked` is a set, a number given twice is still chosen once.
    if (!asked.empty() && !asked.contains(termNo)) continue;
    found.insert(termNo);
    const std::string decision = query.FieldByName("DECISION").AsString();
    if (!decision.empty()) {
      // Decided terms are skipped quietly when the whole set was asked for, but fail the call when
      // named. Example: if term 1 of set 5 is decided and term 2 is not, `{}` chooses term 2,
      // while `{1}` throws "term 1 of set 5 is ... already".
      if (termNos.empty()) continue;
      throw DecisionError("term " + std::to_string(termNo) + " of set " + std::to_string(setId) + " is " + decision +
                          " already");
    }
    std::optional<int> uid;
    if (!query.FieldByName("EUPH_UID").IsNull()) uid = query.FieldByName("EUPH_UID").AsInteger();
    chosen.push_back({termNo, uid, query.FieldByName("EUPHEMIZM").AsString(), query.FieldByName("ETIOLOGY").AsString(),
                      query.FieldByName("DESCRIPTION").AsString()});
  }
  // This runs after the scan, so a missing number fails the call even when the other terms were
  // valid.
  for (int termNo : termNos) {
    if (!found.contains(termNo))
      throw DecisionError("set " + std::to_string(setId) + " has no term " + std::to_string(termNo));
  }
  return chosen;
}

// Keys below zero or in the readers' range are never looked up; they count as unpublished, so such
// a term is published as new.
bool IsPublished(store::Database& database, int uid) {
  if (uid < 0 || uid >= kFirstReaderKey) return false;
  store::Query query(database);
  query.SetSQL("select EUPH_UID from EUPHEMIZMS where EUPH_UID = ?");
  query.Open({std::to_string(uid)});
  return !query.Eof();
}

// Only a term that becomes new needs a category: it must be given and must exist in SECTIONS.
void RequireCategory(store::Database& database, std::optional<int> category, int termNo) {
  if (!category)
    throw DecisionError("term " + std::to_string(termNo) + " is new here: name its category (--category)");
  store::Query query(database);
  query.SetSQL("select SECTION_UID from SECTIONS where SECTION_UID = ?");
  query.Open({std::to_string(*category)});
  if (query.Eof()) throw DecisionError("there is no category " + std::to_string(*category));
}

// The producer's keys below the readers' range, given in order. The table is read once a call:
// reading it again for every new term made accepting a large set quadratic.
class ProducerKeys {
 public:
  explicit ProducerKeys(store::Database& database) : database_(database) {}
  // The first call reads the highest key below kFirstReaderKey, and later calls count on in
  // memory. Example: with 41 as that maximum, the calls return 42, then 43. The highest key handed
  // out is kFirstReaderKey - 1.
  int Next() {
    if (!last_) {
      store::Query query(database_);
      query.SetSQL("select max(EUPH_UID) as LAST_UID from EUPHEMIZMS where EUPH_UID < ?");
      query.Open({std::to_string(kFirstReaderKey)});
      last_ = query.FieldByName("LAST_UID").AsInteger();
    }
    if (*last_ + 1 >= kFirstReaderKey) throw DecisionError("the producer's keys are used up");
    return ++*last_;
  }

 private:
  store::Database& database_;
  std::optional<int> last_;
};

// Records the decisions on a set's terms, through one statement prepared once.
class Decisions {
 public:
  Decisions(store::Database& database, int setId) : update_(database), setId_(std::to_string(setId)) {
    update_.SetSQL("update RECEIVED_TERMS set DECISION = ?, PUBLISHED_UID = ? where SET_ID = ? and TERM_NO = ?");
  }
  // An absent `publishedUid` passes std::nullopt for PUBLISHED_UID, which is how rejections are
  // written.
  void Record(int termNo, const char* decision, std::optional<int> publishedUid) {
    update_.ExecQuery({std::string(decision), publishedUid ? std::optional(std::to_string(*publishedUid)) : std::nullopt,
                       setId_, std::to_string(termNo)});
  }

 private:
  store::SqlExecutor update_;
  std::string setId_;
};

}  // namespace

namespace {

// `correction`, when given, replaces the text of every chosen term; only AcceptTerm passes one,
// and it chooses a single term.
std::vector<AcceptedTerm> Accept(store::Database& database, int setId, const std::vector<int>& termNos,
                                 std::optional<int> category, text::DateTime now,
                                 const std::optional<CorrectedTerm>& correction, const std::function<void()>& record) {
  return CommitOrRollBack(database, [&] {
    std::vector<AcceptedTerm> accepted;
    const std::string published = TimestampText(now);
    // Prepared once each, not once a term.
    store::SqlExecutor replace(database), insert(database);
    replace.SetSQL("update EUPHEMIZMS set EUPHEMIZM = ?, ETIOLOGY = ?, DESCRIPTION = ?, PUBLISHED_AT = ? where EUPH_UID = ?");
    insert.SetSQL(
        "insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, PUBLISHED_AT) "
        "values (?, ?, ?, ?, ?, ?)");
    ProducerKeys keys(database);
    Decisions decisions(database, setId);
    bool categoryChecked = false;
    for (Undecided term : Choose(database, setId, termNos)) {
      if (correction) {
        term.title = correction->title;
        term.etiology = correction->etiology;
        term.description = correction->description;
      }
      // `replaced` holds only when the term carries a key that IsPublished finds among the
      // producer's rows.
      AcceptedTerm result{term.termNo, 0, term.uid && IsPublished(database, *term.uid)};
      if (result.replaced) {
        result.publishedUid = *term.uid;
        replace.ExecQuery({term.title, term.etiology, term.description, published, std::to_string(result.publishedUid)});
      } else {
        // The category is checked once, at the first new term; `*category` below is set, because
        // RequireCategory throws otherwise.
        if (!categoryChecked) RequireCategory(database, category, term.termNo);
        categoryChecked = true;
        result.publishedUid = keys.Next();
        insert.ExecQuery({std::to_string(result.publishedUid), term.title, term.etiology, term.description,
                         std::to_string(*category), published});
      }
      decisions.Record(term.termNo, kAccepted, result.publishedUid);
      accepted.push_back(result);
    }
    // When nothing was accepted (every term of the set already decided), no publication is
    // recorded and an empty list is returned.
    if (!accepted.empty()) {
      RecordPublication(database, "change set " + std::to_string(setId) + ", " + std::to_string(accepted.size()) +
                                      " term(s) accepted",
                        now);
    }
    if (record) record();
    return accepted;
  });
}

}  // namespace

std::vector<AcceptedTerm> AcceptChanges(store::Database& database, int setId, const std::vector<int>& termNos,
                                        std::optional<int> category, text::DateTime now) {
  return Accept(database, setId, termNos, category, now, std::nullopt, {});
}

AcceptedTerm AcceptTerm(store::Database& database, int setId, int termNo, std::optional<int> category,
                        const std::optional<CorrectedTerm>& correction, text::DateTime now,
                        const std::function<void()>& record) {
  // Choose, given a single number, either returns that one term or throws, so `front()` always has
  // an element.
  return Accept(database, setId, {termNo}, category, now, correction, record).front();
}

// With an empty `termNos`, every undecided term of the set is rejected; the count is the number of
// terms marked.
int RejectChanges(store::Database& database, int setId, const std::vector<int>& termNos,
                  const std::function<void()>& record) {
  return CommitOrRollBack(database, [&] {
    int rejected = 0;
    Decisions decisions(database, setId);
    for (const Undecided& term : Choose(database, setId, termNos)) {
      decisions.Record(term.termNo, kRejected, std::nullopt);
      ++rejected;
    }
    if (record) record();
    return rejected;
  });
}

}  // namespace producer
