/*
 * Converts the line only when it holds multi-byte UTF-8; otherwise it is returned unchanged.
 */
#include "text/LineEncoding.h"

#include "text/Cp1251.h"

namespace text {

std::string LineToCp1251(std::string_view line) { return IsMultibyteUtf8(line) ? Utf8ToCp1251(line) : std::string(line); }

}  // namespace text
