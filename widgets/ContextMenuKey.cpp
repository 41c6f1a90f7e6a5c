/*
 * Turns Shift+F10 into a keyboard context-menu event through one filter on the application, which
 * sees each key press before the widget it is meant for. CurrentPlace picks where the menu opens:
 * the centre of an item view's current cell, else the text cursor when it lies inside the widget,
 * else the widget's middle.
 */
#include "widgets/ContextMenuKey.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace widgets {
namespace {

QPoint CurrentPlace(QWidget& widget) {
  if (auto* view = qobject_cast<QAbstractItemView*>(&widget); view && view->currentIndex().isValid())
    return view->viewport()->mapTo(view, view->visualRect(view->currentIndex()).center());
  if (widget.testAttribute(Qt::WA_InputMethodEnabled)) {
    const QRect cursor = widget.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (cursor.isValid() && widget.rect().contains(cursor.center())) return cursor.center();
  }
  return widget.rect().center();
}

}  // namespace

void ContextMenuKey::Install() {
  static QPointer<ContextMenuKey> installed;
  // The QPointer empties when the filter dies with its application, so a later application can
  // install one again.
  if (!qApp || installed) return;
  installed = new ContextMenuKey(qApp);
  qApp->installEventFilter(installed);
}

// The key reaches the focused widget first: the menu is its, and the key goes no further.
bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is masked off; any modifier other than Shift alone leaves the key alone.
  if (key->key() != Qt::Key_F10 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) return false;
  auto& widget = *static_cast<QWidget*>(watched);
  const QPoint place = CurrentPlace(widget);
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, place, widget.mapToGlobal(place), Qt::NoModifier);
  QApplication::sendEvent(&widget, &menu);
  return true;
}

}  // namespace widgets
