/*
 * Drives the main window in tests. It reads the grid's first column and the list bar's caption
 * back as std::string, and delivers keys and clicks through QApplication::sendEvent, which handles
 * each event before returning.
 */
#include "tests/support/MainWindowFixture.h"

#include <QAbstractItemModel>
#include <QMouseEvent>

#include "browse/TermGrid.h"
#include "widgets/CollapsibleBar.h"

namespace app_tests {

std::vector<std::string> MainWindowTest::GridHeadwords() const {
  std::vector<std::string> headwords;
  const QAbstractItemModel& model = *termGrid()->model();
  for (int row = 0; row < model.rowCount(); ++row)
    headwords.push_back(platform::FromQString(model.index(row, 0).data().toString()));
  return headwords;
}

std::string MainWindowTest::Header() const { return platform::FromQString(listBar()->Caption()); }

void MainWindowTest::PressInGrid(int key, Qt::KeyboardModifiers modifiers) const {
  form_->activateWindow();
  termGrid()->setFocus();
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(termGrid(), &press);
}

void MainWindowTest::Click(QWidget& widget, QPoint at, bool twice) {
  std::vector<QEvent::Type> events{QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
  // A double click appends a second pair in the order the mouse sends one: press, release,
  // double-click, release.
  if (twice) events.insert(events.end(), {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease});
  for (QEvent::Type type : events) {
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &event);
  }
}

}  // namespace app_tests
