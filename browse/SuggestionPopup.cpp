/*
 * Shows search hits in a frame that is a child of the window, placed under the search field. Each
 * row is a rich-text label. ShowHits fills and sizes the frame, and Place moves it under the
 * field. One event filter, installed on both the field and the list, handles Down, Up, Enter and
 * Escape and hides the frame when focus leaves the pair. ChooseCurrent returns focus to the field
 * and emits HitChosen.
 */
#include "browse/SuggestionPopup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/Guarded.h"
#include "platform/QtText.h"

namespace browse {
namespace {

// The popup width; labels and item size hints are 24 pixels narrower.
constexpr int kWidth = 430;
// Only the first 10 rows count toward the popup's height; further rows scroll.
constexpr int kMostRowsShown = 10;

// Escaped so that characters in the text are never read as markup by the rich-text labels.
QString Escaped(const std::string& cp1251) { return platform::ToQString(cp1251).toHtmlEscaped(); }

}  // namespace


QString SuggestionText(const search::SearchHit& hit) {
  QString text = QStringLiteral("<b>%1</b> <span style=\"color:#707070\">%2</span>")
                     .arg(Escaped(hit.headword), Escaped(hit.category));
  const search::Snippet& snippet = hit.snippet;
  // The bold mark is drawn only when it lies inside the text: text "abcdef" with markStart 2 and
  // markLength 3 gives "ab<b>cde</b>f". Otherwise only the headword line is shown.
  if (!snippet.text.empty() && snippet.markStart + snippet.markLength <= snippet.text.size()) {
    text += QStringLiteral("<br><small>%1<b>%2</b>%3</small>")
                .arg(Escaped(snippet.text.substr(0, snippet.markStart)),
                     Escaped(snippet.text.substr(snippet.markStart, snippet.markLength)),
                     Escaped(snippet.text.substr(snippet.markStart + snippet.markLength)));
  }
  return text;
}

QString SuggestionSpoken(const search::SearchHit& hit) {
  // A plain-text form of the hit for the accessible role, with no markup.
  QString spoken = platform::ToQString(hit.headword) + QStringLiteral(", ") + platform::ToQString(hit.category);
  if (!hit.snippet.text.empty()) spoken += QStringLiteral(": ") + platform::ToQString(hit.snippet.text);
  return spoken;
}

SuggestionPopup::SuggestionPopup(QLineEdit& field, QWidget& window)
    : QFrame(&window), field_(&field), window_(&window), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("SuggestionPopup"));
  setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(list_);
  list_->setObjectName(QStringLiteral("SuggestionList"));
  list_->setAccessibleName(QStringLiteral("Подсказки поиска"));
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setFocusPolicy(Qt::StrongFocus);
  hide();
  // The field and the list both send their events to FilterEvent.
  field.installEventFilter(this);
  list_->installEventFilter(this);
  connect(list_, &QListWidget::itemClicked, this, platform::Guard([this] { ChooseCurrent(); }));
}

void SuggestionPopup::ShowHits(std::vector<search::SearchHit> hits) {
  hits_ = std::move(hits);
  list_->clear();
  // With no hits the popup hides instead of showing an empty frame.
  if (hits_.empty()) {
    hide();
    return;
  }
  int height = 0;
  for (std::size_t i = 0; i < hits_.size(); ++i) {
    auto* item = new QListWidgetItem(list_);
    auto* label = new QLabel(SuggestionText(hits_[i]));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setContentsMargins(4, 2, 4, 2);
    label->setFixedWidth(kWidth - 24);
    label->adjustSize();
    // The item takes the label's wrapped height, because setting an item widget does not size the
    // row by itself.
    item->setSizeHint(QSize(kWidth - 24, label->sizeHint().height()));
    // What a screen reader and a test read.
    item->setData(Qt::AccessibleTextRole, SuggestionSpoken(hits_[i]));
    list_->setItemWidget(item, label);
    if (static_cast<int>(i) < kMostRowsShown) height += item->sizeHint().height();
  }
  // No row is current until Down is pressed, so Enter in the field chooses nothing.
  list_->setCurrentRow(-1);
  // The frame is the counted rows' height plus the list frame on both sides plus 4 more.
  resize(kWidth, height + 2 * list_->frameWidth() + 4);
  Place();
  show();
  raise();
}

// The keys back in the field before the list goes: hiding the list while it has them would hand
// them to the next widget of the window.
void SuggestionPopup::Close() {
  if (list_->hasFocus()) field_->setFocus(Qt::OtherFocusReason);
  hide();
}

bool SuggestionPopup::ChooseCurrent() {
  const int row = list_->currentRow();
  if (!isVisible() || row < 0 || row >= static_cast<int>(hits_.size())) return false;
  // The hit is copied because a HitChosen handler may call ShowHits and replace hits_.
  const search::SearchHit hit = hits_[static_cast<std::size_t>(row)];
  field_->setFocus(Qt::OtherFocusReason);
  hide();
  emit HitChosen(hit);
  return true;
}

void SuggestionPopup::Place() {
  const QPoint under = field_->mapTo(window_, QPoint(0, field_->height()));
  // X is clamped so the popup stays within the window's width, falling back to 0 when the popup is
  // wider than the window.
  const int x = std::max(0, std::min(under.x(), window_->width() - width()));
  move(x, under.y());
}

bool SuggestionPopup::eventFilter(QObject* watched, QEvent* event) {
  return platform::Guarded([&] { return FilterEvent(watched, event); });
}

bool SuggestionPopup::FilterEvent(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && isVisible()) {
    // Closed when the keys go anywhere but between the field and the list.
    QWidget* next = QApplication::focusWidget();
    // Losing focus to an active popup widget, such as a menu, leaves the suggestions shown.
    if (next != field_ && next != list_ && QApplication::activePopupWidget() == nullptr) hide();
    // False lets the focus change go through.
    return false;
  }
  if (event->type() != QEvent::KeyPress || !isVisible()) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    Close();
    return true;
  }
  // Down in the field moves focus into the list and makes its first row current.
  if (watched == field_ && key == Qt::Key_Down) {
    list_->setFocus(Qt::OtherFocusReason);
    list_->setCurrentRow(0);
    return true;
  }
  if (watched == list_) {
    // Up on the first row, or with no current row, returns focus to the field and clears the
    // current row.
    if (key == Qt::Key_Up && list_->currentRow() <= 0) {
      list_->setCurrentRow(-1);
      field_->setFocus(Qt::OtherFocusReason);
      return true;
    }
    // With no valid current row this returns false and the key goes on to the list.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return ChooseCurrent();
  }
  return false;
}

}  // namespace browse
