#pragma once
// An article's HTML reduced to the text a reader sees: tags dropped (a line break or a block's
// end becomes a blank), the usual character references decoded. Windows-1251 in and out.
#include <string>
#include <string_view>

namespace search {

std::string ArticleText(std::string_view html);

}  // namespace search
