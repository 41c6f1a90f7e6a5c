// The tip of a cut-off cell: the whole text, and markup in it shown as the characters it is.
#include "widgets/CutOffToolTips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The text the tip shows to the eye, for the cell at `row`; empty when no tip comes up.
QString TipShownFor(QListWidget& list, int row) {
  const QPoint inside = list.visualItemRect(list.item(row)).center();
  QHelpEvent help(QEvent::ToolTip, inside, list.viewport()->mapToGlobal(inside));
  QApplication::sendEvent(list.viewport(), &help);
  if (!QToolTip::isVisible()) return {};
  const QString tip = QToolTip::text();
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument rendered;
  rendered.setHtml(tip);
  return rendered.toPlainText();
}

TEST(CutOffToolTips, ATipShowsMarkupAsTheCharactersItIs) {
  QListWidget list;
  list.resize(80, 200);
  const QStringList texts = {QStringLiteral("<a href=\"http://example.invalid/\">Гастрит хронический</a>|1"),
                             QStringLiteral("<b>Бронхит</b> & <i>острый</i> в тяжёлой форме"),
                             QStringLiteral("Анемия железодефицитная, длинное название")};
  list.addItems(texts);
  widgets::CutOffToolTips tips(list);
  list.show();
  for (int row = 0; row < texts.size(); ++row) {
    SCOPED_TRACE(texts[row].toStdString());
    EXPECT_EQ(TipShownFor(list, row), texts[row]);
    QToolTip::hideText();
  }
}

}  // namespace
