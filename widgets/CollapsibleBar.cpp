/*
 * A captioned bar whose header shows or hides a content area holding a column of clickable items
 * and, optionally, one body widget. Header clicks go through HeaderClicked to SetCollapsed, which
 * announces the change, shows or hides the content and resets the size policy. Items report clicks
 * by their current position in items_, and they ask StepFrom to move keyboard focus among enabled
 * items. Indices, focus and tab order all derive from items_, so AddItem re-chains the tab order
 * each time.
 */
#include "widgets/CollapsibleBar.h"

#include <QAction>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/Guarded.h"
#include "widgets/BarColours.h"
#include "widgets/CollapsibleBarBody.h"
#include "widgets/CollapsibleBarHeader.h"
#include "widgets/CollapsibleBarItem.h"
#include "widgets/CollapsibleBarItemArea.h"

namespace widgets {

// The header sits above the content with no margins or spacing. Items go into itemsBox_, the first
// widget of the content layout, so a body added later lands below them.
CollapsibleBar::CollapsibleBar(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption), header_(new CollapsibleBarHeader(this)), content_(new CollapsibleBarBody(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(content_);

  contentLayout_ = new QVBoxLayout(content_);
  contentLayout_->setContentsMargins(1, 6, 1, 6);
  contentLayout_->setSpacing(0);
  itemsBox_ = new QWidget(content_);
  itemsLayout_ = new QVBoxLayout(itemsBox_);
  itemsLayout_->setContentsMargins(0, 0, 0, 0);
  itemsLayout_->setSpacing(0);
  contentLayout_->addWidget(itemsBox_);

  header_->SetCaption(caption);
  header_->SetState(collapsible_, collapsed_);
  connect(header_, &CollapsibleBarHeader::Clicked, this, platform::Guard(this, &CollapsibleBar::HeaderClicked));
  connect(header_, &CollapsibleBarHeader::IntoItems, this, platform::Guard([this] { FocusItem(0); }));
  // Maximum until a growing body is set, so the bar takes no spare height in its column.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void CollapsibleBar::SetCaption(const QString& caption) {
  caption_ = caption;
  header_->SetCaption(caption);
}

void CollapsibleBar::SetIcon(const QPixmap& icon) {
  icon_ = icon;
  header_->SetIcon(icon);
}

void CollapsibleBar::SetCollapsible(bool collapsible) {
  collapsible_ = collapsible;
  // SetCollapsed checks collapsibility only when closing, so reopening works with collapsible_
  // already false.
  if (!collapsible) SetCollapsed(false);
  header_->SetState(collapsible_, collapsed_);
}

void CollapsibleBar::SetCollapsed(bool collapsed) {
  // Closing is refused when the bar is not collapsible, and an unchanged state emits nothing.
  if (collapsed && !collapsible_) return;
  if (collapsed == collapsed_) return;
  // Emitted before collapsed_ changes, so handlers read the old state through Collapsed().
  emit CollapsedChange(collapsed);
  collapsed_ = collapsed;
  content_->setVisible(!collapsed);
  FitSizePolicy();
  header_->SetState(collapsible_, collapsed_);
}

void CollapsibleBar::HeaderClicked() {
  if (collapsible_) SetCollapsed(!collapsed_);
}

int CollapsibleBar::AddItem(const QString& caption, int tag, const QString& hint) {
  auto* item = new CollapsibleBarItem(caption, tag, itemsBox_);
  item->SetHint(hint);
  // The index is taken before the append, so the first item gets 0.
  const int index = ItemCount();
  items_.append(item);
  itemsLayout_->addWidget(item);
  // The position is looked up at click time, so it stays right after items are cleared and
  // re-added; an item no longer in items_ gives -1 and emits nothing.
  connect(item, &QAbstractButton::clicked, this, platform::Guard([this, item] {
    const int at = static_cast<int>(items_.indexOf(item));
    if (at >= 0) emit ItemClicked(at);
  }));
  connect(item, &CollapsibleBarItem::StepRequested, this,
          platform::Guard([this, item](int step) { StepFrom(item, step); }));
  // Only the first item starts as a tab stop; StepFrom and FocusItem move that single tab stop as
  // focus moves.
  item->SetTabStop(index == 0);
  ChainTabOrder();
  return index;
}

int CollapsibleBar::AddActionItem(QAction* action) {
  // The action item's tag is its index and its hint the action's tool tip.
  const int index = AddItem(action->text(), ItemCount(), action->toolTip());
  CollapsibleBarItem* item = items_[index];
  item->setEnabled(action->isEnabled());
  // The item is the connection's context, so the updates stop once the item is deleted.
  connect(action, &QAction::changed, item, platform::Guard([item, action] {
    item->setText(action->text());
    item->SetHint(action->toolTip());
    item->setEnabled(action->isEnabled());
    item->update();
  }));
  connect(item, &QAbstractButton::clicked, action, &QAction::trigger);
  return index;
}

void CollapsibleBar::ClearItems() {
  for (CollapsibleBarItem* item : items_) delete item;
  items_.clear();
}

// Step 0 makes `from` the only tab stop, and -1 from the first item goes to the header when the
// bar is collapsible. Other steps clamp to the list and walk on in their direction to the first
// enabled item; nothing happens when none is found. With four items and item 2 disabled, +1 from
// item 1 reaches item 3, and so does +10.
void CollapsibleBar::StepFrom(CollapsibleBarItem* from, int step) {
  const int at = static_cast<int>(items_.indexOf(from));
  if (at < 0) return;
  if (step == 0) {
    for (CollapsibleBarItem* item : items_) item->SetTabStop(item == from);
    return;
  }
  if (at + step < 0 && step == -1) {
    if (collapsible_) header_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Past disabled items (a command not available yet), in the direction of the step.
  const int direction = step > 0 ? 1 : -1;
  for (int target = std::clamp(at + step, 0, ItemCount() - 1); target >= 0 && target < ItemCount();
       target += direction) {
    if (items_[target]->isEnabled()) {
      FocusItem(target);
      return;
    }
  }
}

void CollapsibleBar::FocusItem(int index) {
  // Out-of-range indices do nothing, including 0 on an empty bar, as the header's IntoItems asks.
  if (index < 0 || index >= ItemCount()) return;
  CollapsibleBarItem* item = items_[index];
  for (CollapsibleBarItem* other : items_) other->SetTabStop(other == item);
  item->setFocus(Qt::OtherFocusReason);
  // A long category list scrolls to the item.
  if (itemArea_) itemArea_->ensureWidgetVisible(item, 0, 0);
}

CollapsibleBarItem& CollapsibleBar::Item(int index) const {
  if (index < 0 || index >= ItemCount())
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
  return *items_[index];
}

// The body goes after itemsBox_ and any scroll area, so it shows below the items.
void CollapsibleBar::SetBody(QWidget* body) {
  body->setParent(content_);
  contentLayout_->addWidget(body);
  // A body grows only with an expanding vertical policy and room between its minimum and maximum
  // height; a body fixed at 120 pixels does not grow.
  bodyGrows_ = (body->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) && body->maximumHeight() > body->minimumHeight();
  FitSizePolicy();
}

// Only an open bar whose body can grow takes the column's spare height; any other bar taking it
// would stand apart from the next one by an empty strip.
void CollapsibleBar::FitSizePolicy() {
  setSizePolicy(QSizePolicy::Preferred, bodyGrows_ && !collapsed_ ? QSizePolicy::Expanding : QSizePolicy::Maximum);
}

void CollapsibleBar::ScrollItemsWhenShort() {
  // Calling it again does nothing. The scroll area is built with itemsBox_ and inserted first in
  // the content layout, above any body.
  if (itemArea_) return;
  itemArea_ = new CollapsibleBarItemArea(itemsBox_);
  contentLayout_->insertWidget(0, itemArea_);
  ChainTabOrder();
}

// Tab goes from the header through the items, wherever the items were put. Qt leaves widgets that
// take no focus out of the order, so each takes it for the moment.
void CollapsibleBar::ChainTabOrder() {
  // Each widget's focus policy is recorded so it can be restored after setTabOrder; the header
  // leads, then the items in list order.
  std::vector<std::pair<QWidget*, Qt::FocusPolicy>> policies{{header_, header_->focusPolicy()}};
  for (CollapsibleBarItem* item : items_) policies.emplace_back(item, item->focusPolicy());
  for (const auto& [widget, policy] : policies) widget->setFocusPolicy(Qt::TabFocus);
  // Chains each widget to the next: the header to item 0, item 0 to item 1, and so on.
  for (std::size_t at = 1; at < policies.size(); ++at) setTabOrder(policies[at - 1].first, policies[at].first);
  for (const auto& [widget, policy] : policies) widget->setFocusPolicy(policy);
}

}  // namespace widgets
