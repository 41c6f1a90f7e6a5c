#pragma once
// Tells a screen reader a short piece of news (a search's outcome) without moving the focus.
// The platform has no announcement of its own here, and a changed name or description reaches
// readers without its text; a notification that appears is read out. So this is an empty,
// sizeless notification in the window that appears again with each piece of news.
#include <QWidget>

namespace widgets {

class ScreenReaderNews : public QWidget {
  Q_OBJECT

 public:
  explicit ScreenReaderNews(QWidget* window);

  void Tell(const QString& news);
};

}  // namespace widgets
