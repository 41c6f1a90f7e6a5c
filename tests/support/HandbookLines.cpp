/*
 * Builds SQL insert statements for test databases as strings, passing every text through
 * store::QuoteLiteral. The long-category helpers produce numbered terms whose headwords sort in
 * key order.
 */
#include "tests/support/HandbookLines.h"

#include "store/QuoteLiteral.h"

namespace testing_support {
namespace {

// Only origin and changed go through here; an empty headword or description is still quoted as a
// literal.
std::string LiteralOrNull(const std::string& value) {
  return value.empty() ? std::string("NULL") : store::QuoteLiteral(value);
}

}  // namespace

std::string SectionLine(int uid, const std::string& name) {
  return "insert into SECTIONS (SECTION_UID, SECTION_NAME) values (" + std::to_string(uid) + ", " +
         store::QuoteLiteral(name) + ");";
}

std::string TermLine(int uid, const std::string& headword, const std::string& origin, const std::string& description,
                     int section, const std::string& changed) {
  return "insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID, CHANGED) values (" +
         std::to_string(uid) + ", " + store::QuoteLiteral(headword) + ", " + LiteralOrNull(origin) + ", " +
         store::QuoteLiteral(description) + ", " + std::to_string(section) + ", " + LiteralOrNull(changed) + ");";
}

std::string LongCategoryHeadword(int key, int terms, int tail) {
  std::string number = std::to_string(key);
  // Pads the key to five digits with leading zeros, so 7 becomes "00007"; keys of six digits or
  // more stay as they are.
  number.insert(0, number.size() < 5 ? 5 - number.size() : 0, '0');
  // With terms 10 and tail 3, keys 1 to 7 take the first prefix and keys 8 to 10 the second.
  return (key <= terms - tail ? "Альфа " : "Ясень ") + number;
}

std::vector<std::string> LongCategoryLines(int terms, int tail) {
  std::vector<std::string> lines = {SectionLine(0, "Общие"), SectionLine(1, "Малая"),
                                    TermLine(1000000, "Один", "", "x", 1)};
  for (int key = terms; key >= 1; --key) lines.push_back(TermLine(key, LongCategoryHeadword(key, terms, tail), "", "d", 0));
  return lines;
}

}  // namespace testing_support
