#pragma once
// Outside text made safe for the desk's pages: every value a page shows passes through here.
// Element text and quoted attribute values are escaped the same way (& < > " '), which is safe in
// both; a value never goes into a script, a style or an unquoted attribute.
#include <string>
#include <string_view>

namespace producer::desk {

std::string EscapeHtml(std::string_view utf8);

}  // namespace producer::desk
