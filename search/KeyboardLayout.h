#pragma once
// Text typed with the wrong keyboard layout: the Latin keys of the Russian ЙЦУКЕН layout turned
// into the Cyrillic letters on the same keys, and Cyrillic letters into those Latin keys.
// Windows-1251; letter case is kept, other characters stay.
#include <string>
#include <string_view>

namespace search {

std::string LatinKeysToCyrillic(std::string_view cp1251);
std::string CyrillicToLatinKeys(std::string_view cp1251);

}  // namespace search
