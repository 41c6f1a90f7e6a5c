#include "cards/ArticleView.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QWheelEvent>

#include "cards/ArticleAccessible.h"
#include "platform/Guarded.h"
#include "platform/QtText.h"

namespace cards {

ArticleView::ArticleView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  // A caret that the arrows move, so the article can be read line by line without a mouse.
  setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);

  QPalette colours = palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
  setPalette(colours);

  QFont serif(QStringLiteral("Times New Roman"));
  serif.setStyleHint(QFont::Serif);
  normalPointSize_ = serif.pointSizeF();
  document()->setDefaultFont(serif);
  document()->setDefaultStyleSheet(QStringLiteral("code, pre, tt, kbd { font-family: 'Courier New', monospace; }"));

  connect(this, &QTextBrowser::anchorClicked, this, platform::Guard(this, &ArticleView::AnchorActivated));
  connect(document(), &QTextDocument::contentsChange, this, platform::Guard([this] { links_.reset(); }));
  ArticleAccessible::Install();
}

void ArticleView::LoadFromString(std::string_view html) {
  setHtml(platform::ToQString(html));
  clearHistory();
  moveCursor(QTextCursor::Start);
  ensureCursorVisible();
  // A reference followed from the keyboard: the reader hears the new article, not silence.
  if (hasFocus() && QAccessible::isActive()) {
    QAccessibleEvent focus(this, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
}

std::string ArticleView::SelectedText() const {
  return platform::FromQString(textCursor().selection().toPlainText());
}

void ArticleView::ClearSelection() {
  QTextCursor cursor = textCursor();
  cursor.clearSelection();
  setTextCursor(cursor);
}

QStringList ArticleView::AnchorHrefs() const {
  QStringList hrefs;
  for (const Link& link : Links())
    if (hrefs.isEmpty() || hrefs.back() != link.href) hrefs.push_back(link.href);
  return hrefs;
}

const std::vector<ArticleView::Link>& ArticleView::Links() const {
  if (links_) return *links_;
  std::vector<Link>& links = links_.emplace();
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
      const QTextFragment fragment = piece.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.isAnchor()) continue;
      const int start = fragment.position();
      const int end = start + fragment.length();
      // One link may be cut into fragments by a change of style inside it.
      if (!links.empty() && links.back().end == start && links.back().href == format.anchorHref())
        links.back().end = end;
      else
        links.push_back({start, end, format.anchorHref()});
    }
  }
  return links;
}

int ArticleView::SelectedLink() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return -1;
  const std::vector<Link>& links = Links();
  for (std::size_t index = 0; index < links.size(); ++index)
    if (links[index].start == cursor.selectionStart() && links[index].end == cursor.selectionEnd())
      return static_cast<int>(index);
  return -1;
}

void ArticleView::FollowLink(const Link& link) { emit HotSpotClick(platform::FromQString(link.href)); }

// Tab and Shift+Tab walk the links before they leave the view.
bool ArticleView::focusNextPrevChild(bool next) {
  const bool stayed = QTextBrowser::focusNextPrevChild(next);
  if (stayed) AnnounceSelectedLink();
  return stayed;
}

void ArticleView::AnnounceSelectedLink() {
  if (!QAccessible::isActive()) return;
  const int selected = SelectedLink();
  if (selected < 0) return;
  QAccessibleInterface* article = QAccessible::queryAccessibleInterface(this);
  QAccessibleInterface* link = article ? article->child(selected) : nullptr;
  if (!link) return;
  QAccessibleEvent focus(link, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

// An article is shown on its own: nothing is fetched from files or elsewhere.
QVariant ArticleView::loadResource(int, const QUrl&) { return {}; }

void ArticleView::SetZoom(int percent) {
  QFont font = document()->defaultFont();
  font.setPointSizeF(normalPointSize_ * percent / 100.0);
  document()->setDefaultFont(font);
}

void ArticleView::wheelEvent(QWheelEvent* event) {
  platform::Guarded([&] {
    if (!(event->modifiers() & Qt::ControlModifier)) {
      QTextBrowser::wheelEvent(event);
      return;
    }
    // 120 is one notch of a common wheel; touch pads send smaller pieces.
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / 120;
    wheelAngle_ -= steps * 120;
    if (steps != 0) emit ZoomSteps(steps);
    event->accept();
  });
}

void ArticleView::mouseReleaseEvent(QMouseEvent* event) {
  platform::Guarded([&] {
    releasedOnAnchor_ = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
  });
  releasedOnAnchor_.clear();
}

void ArticleView::AnchorActivated(const QUrl& url) {
  emit HotSpotClick(platform::FromQString(RawHref(url)));
}

// The href that the view turned into `url`: the anchor under the mouse when it was a click,
// the anchor under the cursor when it was the keyboard, else the first anchor that reads so.
QString ArticleView::RawHref(const QUrl& url) const {
  QStringList candidates{releasedOnAnchor_, textCursor().charFormat().anchorHref()};
  candidates += AnchorHrefs();
  for (const QString& href : candidates)
    if (!href.isEmpty() && QUrl(href) == url) return href;
  return url.toString();
}

}  // namespace cards
