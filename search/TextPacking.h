#pragma once
// A term's stored text (headword, origin, article) as the index keeps it: deflated against a
// dictionary of the words medical articles share. A few hundred bytes deflated alone barely
// shrink; against the dictionary they shrink by about a third, and the index stays no larger than
// the handbook it is made from.
#include <string>
#include <string_view>

namespace search {

std::string PackText(std::string_view text);
// The text PackText packed; throws std::runtime_error on anything else.
std::string UnpackText(std::string_view packed);

}  // namespace search
