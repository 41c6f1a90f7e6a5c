#pragma once
// What a screen reader reads of a card's article: a read-only text with a caret, and each of its
// links ("См." references) as a child link object with a "press" action. The platform's own
// object for a text browser exposes neither the links nor their focus, so Tab could land on a
// reference without a word being said.
#include <QAccessibleWidget>

#include <vector>

namespace cards {

class ArticleView;

class ArticleAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ArticleAccessible(ArticleView* view);
  ~ArticleAccessible() override;

  // Installs the factory that gives every ArticleView this object; once per process.
  static void Install();

  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  using QAccessibleWidget::text;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  ArticleView* View() const;
  // The screen rectangle of the characters from `start` to `end`, clipped to what is shown.
  QRect RangeRect(int start, int end) const;

  friend class ArticleLinkAccessible;
  // Link objects are made on demand and kept for the view's life: a reader holds them by id.
  mutable std::vector<QAccessible::Id> links_;
};

}  // namespace cards
