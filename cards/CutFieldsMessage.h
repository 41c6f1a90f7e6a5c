#pragma once
// What the editor says when a pre-filled headword or origin was longer than its field: which field
// lost how many characters at its end. Windows-1251, as every message.
#include <string>
#include <string_view>
#include <vector>

namespace cards {

struct CutField {
  std::string_view caption;  // UTF-8
  int room;                  // characters the field holds
  int cut;                   // characters left out at the end
};

std::string CutFieldsMessage(const std::vector<CutField>& fields);

}  // namespace cards
