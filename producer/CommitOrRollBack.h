#pragma once
// One transaction of the producer's database: the work's writes are committed together, or on any
// error rolled back and the error passed on.
#include "store/Database.h"

namespace producer {

template <class Work>
auto CommitOrRollBack(store::Database& database, Work work) {
  try {
    auto result = work();
    database.Commit();
    return result;
  } catch (...) {
    try {
      database.Rollback();
    } catch (...) {
      // The first error says more.
    }
    throw;
  }
}

}  // namespace producer
