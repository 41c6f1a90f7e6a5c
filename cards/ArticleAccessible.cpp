/*
 * Presents the article view to screen readers as read-only multi-line text whose children are the
 * view's links. Install registers a factory once, and the factory builds an ArticleAccessible for
 * an ArticleView. Link interfaces are created lazily in child(), registered with QAccessible, and
 * their ids kept in links_ until the destructor releases them. Text-interface calls map offsets
 * onto the view's QTextDocument, clamped to 0..characterCount(); selection and cursor calls go
 * through the view's text cursor.
 */
#include "cards/ArticleAccessible.h"

#include <algorithm>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "cards/ArticleLinkAccessible.h"
#include "cards/ArticleView.h"

namespace cards {
namespace {

QAccessibleInterface* MakeArticleAccessible(const QString& className, QObject* object) {
  // The class name is compared exactly, so only objects whose meta-object is ArticleView's get
  // this interface.
  if (className == QLatin1String(ArticleView::staticMetaObject.className()))
    return new ArticleAccessible(static_cast<ArticleView*>(object));
  return nullptr;
}

}  // namespace

ArticleAccessible::ArticleAccessible(ArticleView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

ArticleAccessible::~ArticleAccessible() {
  for (QAccessible::Id id : links_) QAccessible::deleteAccessibleInterface(id);
}

void ArticleAccessible::Install() {
  // A function-local static runs its initializer once, so repeated Install calls register the
  // factory only once. The comma operator makes the registration the initializer.
  static const bool installed = (QAccessible::installFactory(MakeArticleAccessible), true);
  (void)installed;
}

ArticleView* ArticleAccessible::View() const { return static_cast<ArticleView*>(widget()); }

QAccessible::Role ArticleAccessible::role() const { return QAccessible::EditableText; }

QAccessible::State ArticleAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.editable = false;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

int ArticleAccessible::childCount() const { return static_cast<int>(View()->Links().size()); }

QAccessibleInterface* ArticleAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  // Interfaces are made for every index up to the one asked for, each given its link number. They
  // stay in links_ if the view later has fewer links.
  while (links_.size() <= static_cast<std::size_t>(index))
    links_.push_back(QAccessible::registerAccessibleInterface(
        new ArticleLinkAccessible(View(), static_cast<int>(links_.size()))));
  return QAccessible::accessibleInterface(links_[index]);
}

int ArticleAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (std::size_t index = 0; index < links_.size(); ++index)
    if (QAccessible::accessibleInterface(links_[index]) == child)
      return static_cast<int>(index) < childCount() ? static_cast<int>(index) : -1;
  return -1;
}

QAccessibleInterface* ArticleAccessible::childAt(int x, int y) const {
  const int offset = offsetAtPoint(QPoint(x, y));
  const std::vector<ArticleView::Link>& links = View()->Links();
  for (std::size_t index = 0; index < links.size(); ++index)
    if (offset >= links[index].start && offset < links[index].end) return child(static_cast<int>(index));
  return nullptr;
}

QAccessibleInterface* ArticleAccessible::focusChild() const {
  // A selected link is reported as focused only while the view itself has focus.
  const int selected = View()->hasFocus() ? View()->SelectedLink() : -1;
  return selected >= 0 ? child(selected) : nullptr;
}

void* ArticleAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

void ArticleAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const QTextCursor cursor = View()->textCursor();
  // Only selection 0 exists; without a selected range both offsets stay 0.
  if (selectionIndex != 0 || !cursor.hasSelection()) return;
  *startOffset = cursor.selectionStart();
  *endOffset = cursor.selectionEnd();
}

int ArticleAccessible::selectionCount() const { return View()->textCursor().hasSelection() ? 1 : 0; }

void ArticleAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void ArticleAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) View()->ClearSelection();
}

void ArticleAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const int last = characterCount();
  QTextCursor cursor = View()->textCursor();
  // Out-of-range offsets are clamped: setSelection(0, -5, 1000) on a 40-character article selects
  // 0 to 40.
  cursor.setPosition(std::clamp(startOffset, 0, last));
  cursor.setPosition(std::clamp(endOffset, 0, last), QTextCursor::KeepAnchor);
  View()->setTextCursor(cursor);
}

int ArticleAccessible::cursorPosition() const { return View()->textCursor().position(); }

void ArticleAccessible::setCursorPosition(int position) {
  QTextCursor cursor = View()->textCursor();
  cursor.setPosition(std::clamp(position, 0, characterCount()));
  View()->setTextCursor(cursor);
}

QString ArticleAccessible::text(int startOffset, int endOffset) const {
  const int last = characterCount();
  startOffset = std::clamp(startOffset, 0, last);
  // A negative end means the text's end, so text(3, -1) on 10 characters gives offsets 3 to 10. An
  // end before the start is raised to it, giving an empty string.
  endOffset = endOffset < 0 ? last : std::clamp(endOffset, startOffset, last);
  QTextCursor cursor(View()->document());
  cursor.setPosition(startOffset);
  cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
  QString text = cursor.selectedText();
  // Paragraph and line breaks as a reader expects them, one character each, so offsets hold.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  // A no-break space becomes a plain space, still one character, so offsets stay aligned.
  text.replace(QChar::Nbsp, QLatin1Char(' '));
  return text;
}

// The document counts its final paragraph separator, which is not part of the text a reader gets;
// max keeps the count at least 0.
int ArticleAccessible::characterCount() const { return std::max(0, View()->document()->characterCount() - 1); }

QRect ArticleAccessible::RangeRect(int start, int end) const {
  ArticleView* view = View();
  QTextCursor cursor(view->document());
  cursor.setPosition(std::clamp(start, 0, characterCount()));
  QRect area = view->cursorRect(cursor);
  cursor.setPosition(std::clamp(end, 0, characterCount()));
  const QRect last = view->cursorRect(cursor);
  // On one line the two caret rectangles are joined. Across lines the first caret is joined with a
  // band from the left edge to the end caret on its line, which covers the lines between.
  area = last.top() == area.top() ? area.united(last) : area.united(QRect(0, last.top(), last.right(), last.height()));
  area = area.intersected(view->viewport()->rect());
  // A range scrolled out of the viewport gives an empty rectangle rather than an off-screen one.
  if (area.isEmpty()) return {};
  return QRect(view->viewport()->mapToGlobal(area.topLeft()), area.size());
}

QRect ArticleAccessible::characterRect(int offset) const { return RangeRect(offset, offset + 1); }

int ArticleAccessible::offsetAtPoint(const QPoint& point) const {
  ArticleView* view = View();
  const QPoint local = view->viewport()->mapFromGlobal(point);
  // Points arrive in screen coordinates; a point outside the viewport has no offset (-1).
  if (!view->viewport()->rect().contains(local)) return -1;
  return view->cursorForPosition(local).position();
}

void ArticleAccessible::scrollToSubstring(int startIndex, int endIndex) {
  ArticleView* view = View();
  QTextCursor cursor(view->document());
  // The end is shown first and the start last, so the start is always visible and the whole range
  // is when it fits. The cursor is left at the start.
  cursor.setPosition(std::clamp(endIndex, 0, characterCount()));
  view->setTextCursor(cursor);
  view->ensureCursorVisible();
  cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
  view->setTextCursor(cursor);
  view->ensureCursorVisible();
}

// The article's styles are not told: a reader reads its words, and the offsets name the block.
QString ArticleAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  const QTextBlock block = View()->document()->findBlock(std::clamp(offset, 0, characterCount()));
  *startOffset = block.isValid() ? block.position() : 0;
  *endOffset = block.isValid() ? block.position() + block.length() - 1 : characterCount();
  return {};
}

}  // namespace cards
