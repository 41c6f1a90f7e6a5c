/*
 * Moves the term-key generator into the local range and hands out free keys from it, reading and
 * stepping the generator through one-row queries. A database without that generator gets keys from
 * its highest stored EUPH_UID instead. RaiseGenerator only ever raises the generator, and it
 * commits even when nothing changed.
 */
#include "store/LocalKeyRange.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/Query.h"
#include "store/SqlExecutor.h"

namespace store {
namespace {

bool HasKeyGenerator(Database& database) {
  Query query(database);
  query.SetSQL(std::string("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = \"") + kTermKeyGenerator +
               "\"");
  query.Open();
  return query.RecordCount() > 0;
}

std::int32_t GeneratorValue(Database& database) {
  Query query(database);
  query.SetSQL(std::string("select gen_id(") + kTermKeyGenerator + ", 0) as LAST_KEY from RDB$DATABASE");
  query.Open();
  return query.FieldByName("LAST_KEY").AsInteger();
}

// Moves the generator up to `lastKey` unless it is there or higher already, and commits.
void RaiseGenerator(Database& database, std::int32_t lastKey) {
  if (GeneratorValue(database) < lastKey) {
    SqlExecutor executor(database);
    executor.SetSQL(std::string("set generator ") + kTermKeyGenerator + " to " + std::to_string(lastKey));
    executor.ExecQuery();
  }
  database.Commit();
}

bool KeyIsStored(Database& database, std::int64_t key) {
  Query query(database);
  query.SetSQL("select 1 from EUPHEMIZMS where EUPH_UID = " + std::to_string(key));
  query.Open();
  return query.RecordCount() > 0;
}

std::int64_t StepGenerator(Database& database, std::int64_t step) {
  Query query(database);
  query.SetSQL(std::string("select gen_id(") + kTermKeyGenerator + ", " + std::to_string(step) +
               ") as NEXT_KEY from RDB$DATABASE");
  query.Open();
  // Read as text into 64 bits, so a step past the 32-bit top still reaches the check in
  // TakeFreeLocalKey.
  return std::stoll(std::string(query.FieldByName("NEXT_KEY").AsView()));
}

std::int64_t KeyAfterHighest(Database& database) {
  Query query(database);
  query.SetSQL("select coalesce(max(EUPH_UID), 0) as TOP_KEY from EUPHEMIZMS");
  query.Open();
  // Example: a highest key of 812 gives 813, which is lifted to kLocalKeyBottom; a highest key of
  // 1,000,000,005 gives 1,000,000,006.
  return std::max<std::int64_t>(query.FieldByName("TOP_KEY").AsInteger() + std::int64_t{1}, kLocalKeyBottom);
}

}  // namespace

std::int32_t TakeFreeLocalKey(Database& database) {
  constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
  std::int64_t key = 0;
  if (HasKeyGenerator(database)) {
    const std::int64_t last = GeneratorValue(database);
    // A generator below the range is stepped so that it lands exactly on the bottom: a last value
    // of 500 steps by 999,999,500 and returns 1,000,000,000. Otherwise it steps by 1.
    key = StepGenerator(database, last < kLocalKeyBottom ? kLocalKeyBottom - last : 1);
    // Rows loaded with keys of the range may lie ahead of the generator.
    while (key <= kTop && KeyIsStored(database, key)) key = StepGenerator(database, 1);
  } else {
    key = KeyAfterHighest(database);
  }
  // Both branches work in 64 bits, so a key past the 32-bit maximum is caught here rather than
  // wrapped.
  if (key > kTop) throw DatabaseError("The readers' key range is used up.");
  return static_cast<std::int32_t>(key);
}

void KeepLocalKeysApart(Database& database) {
  if (!HasKeyGenerator(database)) {
    database.Commit();
    return;
  }
  // Raising to one below the bottom makes the next step of 1 return kLocalKeyBottom.
  RaiseGenerator(database, kLocalKeyBottom - 1);
}

void MoveLocalKeysPastLoadedOnes(Database& database) {
  Query query(database);
  query.SetSQL("select coalesce(max(EUPH_UID), 0) as TOP_KEY from EUPHEMIZMS");
  query.Open();
  const std::int32_t top = query.FieldByName("TOP_KEY").AsInteger();
  // Closed before either branch commits, which ends the transaction the query read in.
  query.Close();
  // Producer keys lie below the range and are no reason to move it.
  if (top >= kLocalKeyBottom) {
    // Raising to the top key itself makes the next step return top + 1.
    RaiseGenerator(database, top);
  } else {
    database.Commit();
  }
}

}  // namespace store
