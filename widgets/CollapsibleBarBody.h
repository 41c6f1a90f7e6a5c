#pragma once
// A collapsible bar's body: the tooltip background inside a thin frame in the header's colour,
// open at the top where the header sits. Painted here rather than by a style sheet, which Qt
// parses and applies to the body and every widget in it while the window is being made.
#include <QWidget>

namespace widgets {

class CollapsibleBarBody : public QWidget {
 public:
  explicit CollapsibleBarBody(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace widgets
