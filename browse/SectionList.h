#pragma once
// Naming a listed section for the list header (core::Handbook::ListCategory lists it).
#include <cstdint>
#include <optional>
#include <string>

namespace store {
class Database;
}
namespace widgets {
class CollapsibleBar;
}

namespace browse {

// The header for a listed section: the caption of its category item, or, for a section that has
// no item (one that arrived with an update after start-up), its own name from SECTIONS. None when
// neither exists. Windows-1251, trailing blanks removed.
std::optional<std::string> SectionHeader(const widgets::CollapsibleBar& categoryBar, store::Database& database,
                                         std::int32_t section);

}  // namespace browse
