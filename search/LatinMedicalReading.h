#pragma once
// A Latin medical word read the way Russian medicine borrows it: "hepatitis" as "гепатит",
// "cholecystitis" as "холецистит", "pneumonia" as "пневмония", "myocardium" as "миокард". The
// handbook's transliteration table reads Latin letters as a Russian word typed in them
// ("gastrit"); a reader who knows the Latin name types it the Latin way, with "h" for "г",
// "ch" for "х", "y" for "и" and the Latin ending. Windows-1251 in and out; words without Latin
// letters are kept as they are.
#include <string>
#include <string_view>

namespace search {

std::string LatinMedicalReading(std::string_view cp1251);

}  // namespace search
