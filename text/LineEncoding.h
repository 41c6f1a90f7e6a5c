#pragma once
// A line of a text file whose encoding is not known: UTF-8 when it is well-formed UTF-8 with
// characters beyond ASCII, else Windows-1251 (whose words hold no such sequence). Read line by
// line, a file put together from several sources may mix the two.
#include <string>
#include <string_view>

namespace text {

// The line in Windows-1251.
std::string LineToCp1251(std::string_view line);

}  // namespace text
