#pragma once
// Data lines (UTF-8) for MakeHandbookDatabase. Texts are written as exact literals; an empty
// origin or change mark is written as NULL, which the program reads as empty.
#include <string>
#include <vector>

namespace testing_support {

std::string SectionLine(int uid, const std::string& name);
std::string TermLine(int uid, const std::string& headword, const std::string& origin, const std::string& description,
                     int section, const std::string& changed = "");

// A handbook with a long category 0 and a category 1 of one term (key 1,000,000), for lists
// whose rows arrive after the first ones. Category 0 in list order: "Альфа 00001" and on, then
// the last `tail` terms as "Ясень NNNNN"; a term's key is its list position + 1. The terms are
// inserted backwards, so that storage order is not list order.
std::vector<std::string> LongCategoryLines(int terms, int tail);
// The headword of the term with key `key` in LongCategoryLines(terms, tail).
std::string LongCategoryHeadword(int key, int terms, int tail);

}  // namespace testing_support
