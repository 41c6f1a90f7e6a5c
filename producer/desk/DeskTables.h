#pragma once
// The desk's tables in the producer's database: the editors with their password hashes, and the
// journal of every decision and publication. The journal is only ever added to: the database
// itself refuses to change or delete its rows. Made on first use in a database made before.
namespace store {
class Database;
}

namespace producer::desk {

void EnsureDeskTables(store::Database& database);

}  // namespace producer::desk
