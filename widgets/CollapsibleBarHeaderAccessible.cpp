/*
 * Supplies the accessible interface for bar headers. A factory registered once maps each
 * CollapsibleBarHeader to an interface that reads the header's collapsible and collapsed flags on
 * every query, so role, state and actions follow SetState without keeping copies. The toggle and
 * press actions both emit the header's Clicked.
 */
#include "widgets/CollapsibleBarHeaderAccessible.h"

#include "platform/Guarded.h"
#include "widgets/CollapsibleBarHeader.h"

namespace widgets {
namespace {

QAccessibleInterface* HeaderInterface(const QString&, QObject* object) {
  // Any other object gets nullptr, so Qt goes on to its other factories.
  if (auto* header = qobject_cast<CollapsibleBarHeader*>(object)) return new CollapsibleBarHeaderAccessible(header);
  return nullptr;
}

}  // namespace

CollapsibleBarHeaderAccessible::CollapsibleBarHeaderAccessible(CollapsibleBarHeader* header)
    : QAccessibleWidget(header, QAccessible::Button) {}

CollapsibleBarHeader* CollapsibleBarHeaderAccessible::Header() const {
  // The interface is always built on a CollapsibleBarHeader, so widget() is one.
  return static_cast<CollapsibleBarHeader*>(widget());
}

QAccessible::Role CollapsibleBarHeaderAccessible::role() const {
  return Header()->Collapsible() ? QAccessible::Button : QAccessible::StaticText;
}

QAccessible::State CollapsibleBarHeaderAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (Header()->Collapsible()) {
    state.expandable = true;
    state.expanded = !Header()->Collapsed();
    state.collapsed = Header()->Collapsed();
  }
  return state;
}

QStringList CollapsibleBarHeaderAccessible::actionNames() const {
  QStringList names = QAccessibleWidget::actionNames();
  if (Header()->Collapsible()) names.prepend(toggleAction());
  return names;
}

void CollapsibleBarHeaderAccessible::doAction(const QString& actionName) {
  platform::Guarded([&] {
    if (actionName == toggleAction() || actionName == pressAction()) {
      // A press on a header that cannot fold is swallowed rather than passed to the base class.
      if (Header()->Collapsible()) emit Header()->Clicked();
      return;
    }
    QAccessibleWidget::doAction(actionName);
  });
}

QStringList CollapsibleBarHeaderAccessible::keyBindingsForAction(const QString& actionName) const {
  if (actionName == toggleAction()) return {QStringLiteral("Space"), QStringLiteral("Enter")};
  return QAccessibleWidget::keyBindingsForAction(actionName);
}

void CollapsibleBarHeaderAccessible::Install() {
  // A function-local static is initialised once, so only the first call installs the factory.
  static const bool installed = [] {
    QAccessible::installFactory(HeaderInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace widgets
