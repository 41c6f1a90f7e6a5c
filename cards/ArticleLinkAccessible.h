#pragma once
// One link of a card's article as a screen reader sees it: named by its visible text, focused
// when Tab has selected it, followed by its "press" action as a click would.
#include <QAccessible>
#include <QPointer>

namespace cards {

class ArticleView;

class ArticleLinkAccessible : public QAccessibleInterface,
                              public QAccessibleActionInterface,
                              public QAccessibleHyperlinkInterface {
 public:
  ArticleLinkAccessible(ArticleView* view, int index);

  bool isValid() const override;
  QObject* object() const override;
  QWindow* window() const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  QString anchor() const override;
  QString anchorTarget() const override;
  int startIndex() const override;
  int endIndex() const override;

  int Index() const { return index_; }

 private:
  QPointer<ArticleView> view_;
  int index_;
};

}  // namespace cards
