/*
 * One link of a card's article as an accessibility interface, found through its ArticleView and
 * its index in the view's Links(). It has no QObject of its own. Its parent is the view's
 * interface, which the installed factory makes an ArticleAccessible, and text and rect take the
 * link's offsets from Links() and ask that parent for the text and the screen rectangle of that
 * range. Readers may keep the object after the article changes, so each query first checks that
 * the view still exists and the index still names a link.
 */
#include "cards/ArticleLinkAccessible.h"

#include <QWidget>
#include <QWindow>

#include "cards/ArticleAccessible.h"
#include "cards/ArticleView.h"
#include "platform/Guarded.h"

namespace cards {

ArticleLinkAccessible::ArticleLinkAccessible(ArticleView* view, int index) : view_(view), index_(index) {}

bool ArticleLinkAccessible::isValid() const {
  // A new article may have fewer links than this index, and a closed view nulls the QPointer, so a
  // kept object then reports invalid.
  return view_ && index_ < static_cast<int>(view_->Links().size());
}

QObject* ArticleLinkAccessible::object() const { return nullptr; }

QWindow* ArticleLinkAccessible::window() const {
  return view_ && view_->window() ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ArticleLinkAccessible::childAt(int, int) const { return nullptr; }

QAccessibleInterface* ArticleLinkAccessible::parent() const {
  return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QAccessibleInterface* ArticleLinkAccessible::child(int) const { return nullptr; }
int ArticleLinkAccessible::childCount() const { return 0; }
int ArticleLinkAccessible::indexOfChild(const QAccessibleInterface*) const { return -1; }

QString ArticleLinkAccessible::text(QAccessible::Text t) const {
  if (!isValid()) return {};
  switch (t) {
    case QAccessible::Name: {
      // The cast rests on the view's interface being an ArticleAccessible. For a link over offsets
      // 10 to 14, the name is the article's text from 10 to 14, trimmed of surrounding blanks.
      auto* article = static_cast<ArticleAccessible*>(parent());
      return article->text(startIndex(), endIndex()).trimmed();
    }
    case QAccessible::Description:
      return QStringLiteral("Ссылка на статью; Enter открывает её");
    default:
      return {};
  }
}

void ArticleLinkAccessible::setText(QAccessible::Text, const QString&) {}

QRect ArticleLinkAccessible::rect() const {
  if (!isValid()) return {};
  auto* article = static_cast<ArticleAccessible*>(parent());
  // RangeRect clips to what is shown, so a link scrolled out of view gets an empty rectangle.
  return article->RangeRect(startIndex(), endIndex());
}

QAccessible::Role ArticleLinkAccessible::role() const { return QAccessible::Link; }

QAccessible::State ArticleLinkAccessible::state() const {
  QAccessible::State state;
  if (!isValid()) {
    state.invalid = true;
    return state;
  }
  state.focusable = true;
  state.linked = true;
  // Focus goes to the link only while the view itself has focus and its selected link is this one,
  // which is how Tab's choice is spoken.
  state.focused = view_->hasFocus() && view_->SelectedLink() == index_;
  // An empty rectangle means the link is scrolled out of sight; it is then reported as both
  // invisible and offscreen.
  state.invisible = rect().isEmpty();
  state.offscreen = state.invisible;
  return state;
}

void* ArticleLinkAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
  if (type == QAccessible::HyperlinkInterface) return static_cast<QAccessibleHyperlinkInterface*>(this);
  return nullptr;
}

QStringList ArticleLinkAccessible::actionNames() const { return {pressAction()}; }

void ArticleLinkAccessible::doAction(const QString& actionName) {
  platform::Guarded([&] {
    // Only the press action does anything: it follows the link as a click would, and does nothing
    // once the link is invalid.
    if (actionName == pressAction() && isValid()) view_->FollowLink(view_->Links()[index_]);
  });
}

QStringList ArticleLinkAccessible::keyBindingsForAction(const QString& actionName) const {
  return actionName == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
}

QString ArticleLinkAccessible::anchor() const { return text(QAccessible::Name); }
QString ArticleLinkAccessible::anchorTarget() const { return isValid() ? view_->Links()[index_].href : QString(); }
// An invalid link gives 0 for both offsets, an empty range.
int ArticleLinkAccessible::startIndex() const { return isValid() ? view_->Links()[index_].start : 0; }
int ArticleLinkAccessible::endIndex() const { return isValid() ? view_->Links()[index_].end : 0; }

}  // namespace cards
