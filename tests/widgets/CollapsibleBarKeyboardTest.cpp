// A bar works without a mouse: its header is a Tab stop that Space and Enter fold and unfold and
// that tells a screen reader whether it is open; its items are one Tab stop, the arrows move
// between them and Enter runs one.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <vector>

#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarHeader.h"
#include "widgets/CollapsibleBarItem.h"

namespace {

using widgets::CollapsibleBar;
using widgets::CollapsibleBarHeader;

// Sends a key press and then a key release straight to the target, without going through focus.
// Space carries the text " ", and other keys carry no text.
void Press(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
  QApplication::sendEvent(target, &release);
}

class CollapsibleBarKeyboardTest : public ::testing::Test {
 protected:
  // Four items are numbered by index, and item 2 is disabled so the arrow moves can be checked to
  // skip it. The window is shown and made active because hasFocus is true only in the active
  // window.
  CollapsibleBarKeyboardTest() {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(&bar_);
    for (int item = 0; item < 4; ++item) bar_.AddItem(QStringLiteral("Пункт %1").arg(item), item);
    bar_.Item(2).setEnabled(false);
    window_.show();
    QApplication::setActiveWindow(&window_);
    // Indexes from ItemClicked are recorded in order for the Enter and Space checks.
    QObject::connect(&bar_, &CollapsibleBar::ItemClicked, [this](int index) { clicked_.push_back(index); });
  }
  // Finds the header among the bar's child widgets.
  CollapsibleBarHeader* Header() const { return bar_.findChild<CollapsibleBarHeader*>(); }

  QWidget window_;
  CollapsibleBar bar_{QStringLiteral("Действия")};
  std::vector<int> clicked_;
};

TEST_F(CollapsibleBarKeyboardTest, SpaceAndEnterFoldTheBarAndAScreenReaderHearsItsState) {
  CollapsibleBarHeader* header = Header();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->focusPolicy() & Qt::TabFocus);
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(header);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->role(), QAccessible::Button);
  EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Действия"));
  EXPECT_TRUE(reader->state().expandable);
  EXPECT_TRUE(reader->state().expanded);

  header->setFocus();
  Press(header, Qt::Key_Space);
  EXPECT_TRUE(bar_.Collapsed());
  EXPECT_TRUE(reader->state().collapsed);
  Press(header, Qt::Key_Return);
  EXPECT_FALSE(bar_.Collapsed());
  reader->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(bar_.Collapsed()) << "a screen reader's action folds it too";

  // Turning collapsing off must take the header out of the focus chain and change its accessible
  // role from a button to static text.
  bar_.SetCollapsible(false);
  EXPECT_EQ(header->focusPolicy(), Qt::NoFocus) << "no silent Tab stop on a caption";
  EXPECT_EQ(reader->role(), QAccessible::StaticText);
}

TEST_F(CollapsibleBarKeyboardTest, TheItemsAreOneTabStopWalkedWithTheArrowsAndRunWithEnter) {
  EXPECT_TRUE(bar_.Item(0).focusPolicy() & Qt::TabFocus);
  for (int item = 1; item < 4; ++item) EXPECT_EQ(bar_.Item(item).focusPolicy(), Qt::NoFocus);
  // Walks the focus chain from the header past widgets without Tab focus, to find the next Tab
  // stop.
  QWidget* afterHeader = Header()->nextInFocusChain();
  while (afterHeader && !(afterHeader->focusPolicy() & Qt::TabFocus)) afterHeader = afterHeader->nextInFocusChain();
  EXPECT_EQ(afterHeader, &bar_.Item(0)) << "Tab goes from the header into the items";

  Header()->setFocus();
  // Down from the header enters the items. Down from item 1 lands on item 3 because item 2 is
  // disabled, and the Tab stop moves to item 3 while item 0 loses it.
  Press(Header(), Qt::Key_Down);
  EXPECT_TRUE(bar_.Item(0).hasFocus());
  Press(&bar_.Item(0), Qt::Key_Down);
  EXPECT_TRUE(bar_.Item(1).hasFocus());
  Press(&bar_.Item(1), Qt::Key_Down);
  EXPECT_TRUE(bar_.Item(3).hasFocus()) << "past the disabled item";
  EXPECT_TRUE(bar_.Item(3).focusPolicy() & Qt::TabFocus) << "Tab comes back to the item reached last";
  EXPECT_EQ(bar_.Item(0).focusPolicy(), Qt::NoFocus);
  // Return and Space each run item 3 once, so index 3 is recorded twice.
  Press(&bar_.Item(3), Qt::Key_Return);
  Press(&bar_.Item(3), Qt::Key_Space);
  EXPECT_EQ(clicked_, (std::vector<int>{3, 3}));
  // Home jumps to the first item, and Up from it leaves the items for the header.
  Press(&bar_.Item(3), Qt::Key_Home);
  EXPECT_TRUE(bar_.Item(0).hasFocus());
  Press(&bar_.Item(0), Qt::Key_Up);
  EXPECT_TRUE(Header()->hasFocus()) << "up from the first item goes back to the header";
}

}  // namespace
