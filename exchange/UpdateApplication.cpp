#include "exchange/UpdateApplication.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "exchange/UpdateStatements.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/LocalKeyRange.h"
#include "store/Query.h"
#include "store/Records.h"
#include "store/SqlExecutor.h"
#include "text/Cp1251.h"
#include "text/Format.h"
#include "text/KorStrUtils.h"

namespace exchange {
namespace {

// Runs the change statements of one document, each form prepared once however many categories
// and terms use it; a rejected one is noted as its text and the next one runs.
class UpdateChanges {
 public:
  UpdateChanges(store::Database& database, std::vector<std::string>& rejected)
      : database_(database), rejected_(rejected) {}

  void Run(const UpdateChange& change) {
    try {
      ExecutorFor(change.bound).ExecQuery(change.values);
    } catch (const store::DatabaseError&) {
      rejected_.push_back(FailedUpdateStatementMessage(change.shown));
    }
  }

 private:
  store::SqlExecutor& ExecutorFor(std::string_view sql) {
    auto found = executors_.find(sql);
    if (found == executors_.end()) {
      auto executor = std::make_unique<store::SqlExecutor>(database_);
      executor->SetSQL(std::string(sql));
      found = executors_.emplace(std::string(sql), std::move(executor)).first;
    }
    return *found->second;
  }

  store::Database& database_;
  std::vector<std::string>& rejected_;
  std::map<std::string, std::unique_ptr<store::SqlExecutor>, std::less<>> executors_;
};

std::optional<std::string> StoredCategoryName(store::Query& lookups, const ProducerCategory& category) {
  lookups.SetSQL(std::string(bound_statements::SelectSectionByKey));
  lookups.Open({category.uid});
  if (lookups.RecordCount() == 0) return std::nullopt;
  return lookups.FieldByName("SECTION_NAME").AsString();
}

struct StoredTerm {
  std::string headword;
  bool readersOwn = false;  // marked "*": made on this machine, never sent
};

std::optional<StoredTerm> FindStoredTerm(store::Query& lookups, const ProducerTerm& term) {
  lookups.SetSQL(std::string(bound_statements::SelectTermByKey));
  lookups.Open({term.uid});
  if (lookups.RecordCount() == 0) return std::nullopt;
  return StoredTerm{text::TrimTrailingBlanks(lookups.FieldByName("EUPHEMIZM").AsView()),
                    store::ChangeMarkFromText(lookups.FieldByName("CHANGED").AsView()) ==
                        store::ChangeMark::CreatedLocally};
}

// A handbook made before the readers' range holds a reader's own article under a low key, which a
// producer's term may now use: the reader's article moves to a key of the range before the
// producer's row is written, so it is neither overwritten nor merged. Nothing at the producer
// refers to its old key (it was never sent). The line tells the reader; nullopt when the move
// failed, and then the producer's term must not be written.
std::optional<std::string> MoveReadersArticle(store::Database& database, const ProducerTerm& term,
                                              const StoredTerm& stored) {
  try {
    const std::int32_t freeKey = store::TakeFreeLocalKey(database);
    store::SqlExecutor move(database);
    move.SetSQL(std::string(bound_statements::MoveTermKey));
    move.ExecQuery({std::to_string(freeKey), term.uid});
    return text::Format(text::Utf8ToCp1251("Ваша статья «%s» сохранена под ключом %d: её прежний ключ %s "
                                           "занят статьёй обновления «%s»."),
                        {stored.headword, freeKey, term.uid, term.title});
  } catch (const store::DatabaseError&) {
    return std::nullopt;
  }
}

std::string UnmovedTermLine(const ProducerTerm& term, const StoredTerm& stored) {
  return text::Format(text::Utf8ToCp1251("Пропущена запись %s «%s»: под этим ключом ваша статья «%s», "
                                         "и её не удалось перенести."),
                      {term.uid, term.title, stored.headword});
}

// The producer numbers its terms below the readers' own range; a key there names a reader's
// article, which an update never overwrites.
bool InReadersRange(const ProducerTerm& term) {
  return std::strtoll(term.uid.c_str(), nullptr, 10) >= store::kLocalKeyBottom;
}

std::string SkippedTermLine(const ProducerTerm& term) {
  return text::Format(text::Utf8ToCp1251("Пропущена запись %s «%s»: этот ключ принадлежит статье читателя."),
                      {term.uid, term.title});
}

void ApplyTerm(const UpdateTarget& target, const ProducerTerm& term, UpdateChanges& changes,
               UpdateApplication& result) {
  std::optional<StoredTerm> stored = FindStoredTerm(target.lookups, term);
  if (stored && stored->readersOwn) {
    std::optional<std::string> moved = MoveReadersArticle(target.database, term, *stored);
    if (!moved) {
      result.notApplied.push_back(UnmovedTermLine(term, *stored));
      return;
    }
    result.notApplied.push_back(std::move(*moved));
    stored.reset();
  }
  result.reportTitles.push_back(term.title);
  changes.Run(TermChange(term, stored.has_value()));
}

void CommitIfActive(store::Database& database) {
  if (database.InTransaction()) database.Commit();
}

// Everything up to the end of the document as far as it was read (nothing after a digest
// mismatch, which leaves the document empty); the titles go to the report before their
// statements run, so a failing look-up leaves them listed.
void Apply(const UpdateTarget& target, const UpdateDocument& document, UpdateApplication& result,
           const TermsAppliedProgress& progress) {
  UpdateChanges changes(target.database, result.notApplied);
  for (const ProducerCategory& category : document.categories)
    changes.Run(CategoryChange(category, StoredCategoryName(target.lookups, category)));
  if (!document.categoriesComplete) return;
  // Terms may name a category of this same document.
  CommitIfActive(target.database);
  const std::size_t all = document.terms.size();
  std::size_t done = 0;
  if (progress) progress(0, all);
  for (const ProducerTerm& term : document.terms) {
    if (InReadersRange(term)) {
      result.notApplied.push_back(SkippedTermLine(term));
    } else {
      ApplyTerm(target, term, changes, result);
    }
    if (progress) progress(++done, all);
  }
  if (document.outcome == UpdateOutcome::Complete) CommitIfActive(target.database);
}

}  // namespace

UpdateApplication ApplyUpdateDocument(const UpdateTarget& target, const UpdateDocument& document,
                                      const TermsAppliedProgress& progress) {
  UpdateApplication result;
  result.outcome = document.outcome;
  Apply(target, document, result, progress);
  return result;
}

std::string NotAppliedMessage(const std::vector<std::string>& notApplied) {
  std::string message = text::Utf8ToCp1251("Эти изменения из обновления не внесены в справочник:");
  for (std::size_t i = 0; i < notApplied.size() && i < kNotAppliedShown; ++i) message += "\n\n" + notApplied[i];
  if (notApplied.size() > kNotAppliedShown) message += "\n\n" + text::Utf8ToCp1251("…");
  return message;
}

}  // namespace exchange
