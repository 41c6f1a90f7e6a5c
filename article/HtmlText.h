#pragma once
// Text made safe to stand in a page: every value the desk's pages and a saved article show from outside
// passes through here.
// Element text and quoted attribute values are escaped the same way (& < > " '), which is safe in
// both; a value never goes into a script, a style or an unquoted attribute.
#include <string>
#include <string_view>

namespace article {

std::string EscapeHtml(std::string_view utf8);

}  // namespace article
