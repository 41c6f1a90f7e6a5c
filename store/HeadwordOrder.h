#pragma once
// Where each byte stands in the order of the term list (the headword column's collation, which
// sorts letters together whatever their case): a term list's row at which a letter's terms begin
// is then the number of headwords beginning with a byte that stands before the letter's small
// form, which is where that collation puts every text beginning with the letter in either case.
#include <array>

namespace store {

class Database;

// rank[b] for each byte b of Windows-1251 but 0; texts beginning with a byte of lower rank come
// first. Asks the server once; throws DatabaseError.
std::array<int, 256> HeadwordByteRanks(Database& database);

}  // namespace store
