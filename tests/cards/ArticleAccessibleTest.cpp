/*
 * Checks through Qt's accessibility API that an ArticleView presents its loaded article as
 * read-only text with a caret, and each anchor as a Link child. SetUp puts the view in a window's
 * layout and loads a two-paragraph article with two anchors. It then shows the window, focuses the
 * view and runs pending events before asking QAccessible for the view's interface. Each test
 * compares what that interface reports (text, caret, selection, children, actions, focus) with the
 * view's own state, or checks that a reload drops the old children.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "cards/ArticleView.h"
#include "tests/support/Ansi.h"

namespace {

using testing_support::ansi;

// A card's article as a screen reader reaches it: the text, the caret and each "См." reference.
class ArticleAccessibleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(400, 300);
    auto* layout = new QVBoxLayout(&window_);
    view_ = new cards::ArticleView(&window_);
    layout->addWidget(view_);
    // The first href keeps a leading space and a trailing dot, so the href as written can be told
    // from the link text. The second anchor is split by a <b> run, so the link count tests one
    // anchor split by formatting.
    view_->LoadFromString(ansi("<p>Воспаление желудка.</p><p>См. <a href=\" Гастрит.\">Гастрит</a>, "
                               "<a href=\"Язва\"><b>Яз</b>ва</a>.</p>"));
    window_.show();
    view_->setFocus();
    // Lets show and setFocus take effect before the interface is queried, so the rect and focus
    // checks below see a shown, focused widget.
    QApplication::processEvents();
    article_ = QAccessible::queryAccessibleInterface(view_);
  }

  QWidget window_;
  cards::ArticleView* view_ = nullptr;
  QAccessibleInterface* article_ = nullptr;
};

TEST_F(ArticleAccessibleTest, TheArticleIsAReadOnlyTextWithACaret) {
  ASSERT_NE(article_, nullptr);
  ASSERT_NE(article_->textInterface(), nullptr);
  EXPECT_EQ(article_->role(), QAccessible::EditableText);
  EXPECT_TRUE(article_->state().readOnly);
  EXPECT_FALSE(article_->state().editable);
  QAccessibleTextInterface* text = article_->textInterface();
  // The two paragraphs come back joined by a single "\n", without markup: 19 characters, the
  // break, then 18, which makes 38 in all.
  const QString whole = QStringLiteral("Воспаление желудка.\nСм. Гастрит, Язва.");
  EXPECT_EQ(text->characterCount(), whole.size());
  EXPECT_EQ(text->text(0, text->characterCount()), whole);
  // Offset 11 is the first letter of "желудка": "Воспаление" is 10 letters, then a space. Setting
  // it through the interface must move the view's own text cursor.
  text->setCursorPosition(11);
  EXPECT_EQ(view_->textCursor().position(), 11);
  EXPECT_EQ(text->cursorPosition(), 11);
  int start = -1;
  int end = -1;
  // Offset 12 lies inside "желудка", so the word boundary yields the word without the dot that
  // follows it.
  EXPECT_EQ(text->textAtOffset(12, QAccessible::WordBoundary, &start, &end), QStringLiteral("желудка"));
  // Selection 0 spans offsets 0 to 10, exactly the ten letters of the first word.
  text->setSelection(0, 0, 10);
  EXPECT_EQ(text->selectionCount(), 1);
  EXPECT_EQ(view_->textCursor().selectedText(), QStringLiteral("Воспаление"));
  EXPECT_FALSE(text->characterRect(0).isEmpty()) << "the first letter is on the screen";
}

TEST_F(ArticleAccessibleTest, EachReferenceIsALinkThatItsActionFollows) {
  ASSERT_NE(article_, nullptr);
  ASSERT_EQ(article_->childCount(), 2) << "a link cut by a style change inside it is still one link";
  struct Expected {
    const char* name;
    std::string href;
  };
  const Expected expected[] = {{"Гастрит", ansi(" Гастрит.")}, {"Язва", ansi("Язва")}};
  std::vector<std::string> followed;
  // Each press should emit HotSpotClick once. Collecting the sources lets the loop check that the
  // count grows by one per link.
  QObject::connect(view_, &cards::ArticleView::HotSpotClick, [&](const std::string& src) { followed.push_back(src); });
  for (int index = 0; index < 2; ++index) {
    QAccessibleInterface* link = article_->child(index);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QString::fromUtf8(expected[index].name));
    EXPECT_EQ(link->parent(), article_);
    EXPECT_EQ(article_->indexOfChild(link), index);
    EXPECT_FALSE(link->rect().isEmpty());
    // Hit-testing the link's centre must return the same pointer, so child interfaces have to stay
    // stable between calls.
    EXPECT_EQ(article_->childAt(link->rect().center().x(), link->rect().center().y()), link);
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(followed.size(), static_cast<std::size_t>(index + 1));
    EXPECT_EQ(followed.back(), expected[index].href) << "the href as written";
  }
}

TEST_F(ArticleAccessibleTest, TabSelectsALinkThatBecomesTheFocusedChild) {
  ASSERT_NE(article_, nullptr);
  EXPECT_EQ(article_->focusChild(), nullptr);
  // From the document start, the first Tab lands on link 0.
  view_->moveCursor(QTextCursor::Start);
  // Tab inside a text browser walks its links before it leaves the view.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(view_, &tab);
  ASSERT_EQ(view_->SelectedLink(), 0);
  QAccessibleInterface* focused = article_->focusChild();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused, article_->child(0));
  EXPECT_TRUE(focused->state().focused);
  EXPECT_FALSE(article_->child(1)->state().focused);
}

TEST_F(ArticleAccessibleTest, NewContentLeavesNoLinkBehind) {
  ASSERT_NE(article_, nullptr);
  // The old child is held across the reload to check that it is invalidated, not left describing
  // removed text.
  QAccessibleInterface* second = article_->child(1);
  ASSERT_NE(second, nullptr);
  view_->LoadFromString(ansi("<p>Без ссылок.</p>"));
  EXPECT_EQ(article_->childCount(), 0);
  EXPECT_FALSE(second->isValid()) << "a reader that kept the old link learns it is gone";
  EXPECT_EQ(second->text(QAccessible::Name), QString());
  // A load after a link-free one shows that the link list is rebuilt. AnchorHrefs gives the href
  // as written, trailing dot included.
  view_->LoadFromString(ansi("<p>См. <a href=\"Язва.\">Язва</a>.</p>"));
  ASSERT_EQ(article_->childCount(), 1);
  EXPECT_EQ(view_->AnchorHrefs(), QStringList{QString::fromUtf8("Язва.")});
}

}  // namespace
