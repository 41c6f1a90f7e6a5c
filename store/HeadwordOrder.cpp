/*
 * Learns the rank of every nonzero byte by having the server sort one-character texts in the
 * headword column's collation.
 */
#include "store/HeadwordOrder.h"

#include <string>

#include "store/Query.h"

namespace store {

std::array<int, 256> HeadwordByteRanks(Database& database) {
  // Each byte as a one-character text in the headword column's collation, sorted by the server.
  std::string sql = "select n from (";
  for (int byte = 1; byte < 256; ++byte) {
    if (byte > 1) sql += " union all ";
    std::string character(1, static_cast<char>(byte));
    // Double quotes delimit the literal in this statement, so a quote character is written twice.
    if (character == "\"") character = "\"\"";
    sql += "select " + std::to_string(byte) + " n, cast(\"" + character +
           "\" as varchar(1) character set WIN1251) collate PXW_CYRL c from rdb$database";
  }
  sql += ") order by c";
  Query order(database);
  order.SetSQL(std::move(sql));
  order.Open();
  std::array<int, 256> ranks{};
  int rank = 0;
  // Ranks count from 1 in the order the server returns. ranks[0] stays 0, and bytes the collation
  // ties still get distinct ranks in that returned order.
  for (order.First(); !order.Eof(); order.Next()) ranks[std::stoi(std::string(order.Text(order.RecNo(), 0)))] = ++rank;
  order.Close();
  return ranks;
}

}  // namespace store
