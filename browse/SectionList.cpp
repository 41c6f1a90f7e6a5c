/*
 * Names a section from the category bar when the number falls within its items, and otherwise by a
 * query on the database.
 */
#include "browse/SectionList.h"

#include "platform/QtText.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "text/Format.h"
#include "text/KorStrUtils.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"

namespace browse {

std::optional<std::string> SectionHeader(const widgets::CollapsibleBar& categoryBar, store::Database& database,
                                         std::int32_t section) {
  // The section number is used as the bar's item index: section 3 takes the caption of the fourth
  // item, without a query.
  if (section >= 0 && section < categoryBar.ItemCount())
    return platform::FromQString(categoryBar.Item(section).text());
  store::Query lookup(database);
  lookup.SetSQL(text::Format(store::statements::SelectSectionName, {section}));
  lookup.Open();
  // No row for an unknown section gives none.
  if (lookup.RecordCount() == 0) return std::nullopt;
  return text::TrimTrailingBlanks(lookup.FieldByName("SECTION_NAME").AsView());
}

}  // namespace browse
