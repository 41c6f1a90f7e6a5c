// Shift+F10 asks for the focused widget's context menu as the Menu key does, at its current item.
#include "widgets/ContextMenuKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

TEST(ContextMenuKey, ShiftF10AsksForTheContextMenuAtTheCurrentItem) {
  widgets::ContextMenuKey::Install();
  widgets::ContextMenuKey::Install();  // a second time adds nothing
  QListWidget list;
  list.resize(200, 300);
  list.addItems({QStringLiteral("Гастрит"), QStringLiteral("Язва"), QStringLiteral("Колит")});
  list.setContextMenuPolicy(Qt::CustomContextMenu);
  std::vector<QPoint> asked;
  QObject::connect(&list, &QWidget::customContextMenuRequested, [&](const QPoint& at) { asked.push_back(at); });
  list.show();
  list.setCurrentRow(2);

  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::size_t menus;
  } presses[] = {{Qt::Key_F10, Qt::ShiftModifier, 1}, {Qt::Key_F10, Qt::NoModifier, 0},
                 {Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, 0}};
  for (const auto& press : presses) {
    asked.clear();
    QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers);
    QApplication::sendEvent(&list, &event);
    EXPECT_EQ(asked.size(), press.menus) << press.modifiers.toInt();
  }
  QKeyEvent event(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
  QApplication::sendEvent(&list, &event);
  ASSERT_EQ(asked.size(), 1u);
  // customContextMenuRequested names a place on the viewport: the current item's.
  EXPECT_TRUE(list.visualItemRect(list.item(2)).contains(asked[0])) << asked[0].x() << "," << asked[0].y();
}

}  // namespace
