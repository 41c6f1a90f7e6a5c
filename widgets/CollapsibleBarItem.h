#pragma once
// One clickable text line of a collapsible bar; navy, blue while the mouse is over it.
#include <QAbstractButton>

namespace widgets {

class CollapsibleBarItem : public QAbstractButton {
  Q_OBJECT

 public:
  CollapsibleBarItem(const QString& caption, int tag, QWidget* parent = nullptr);

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  QString Hint() const { return toolTip(); }
  void SetHint(const QString& hint);

  QSize sizeHint() const override;

  // Whether Tab stops here: one item of a bar is its Tab stop, the arrows go to the others.
  void SetTabStop(bool stop);

  static constexpr int kHeight = 20;
  static constexpr int kIndent = 14;

 signals:
  // Up (-1), Down (+1), Home and End (a large step) pressed on the item; 0 when it took the focus.
  void StepRequested(int step);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Enter clicks as space does; the arrows, Home and End move along the bar.
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  int tag_;
};

}  // namespace widgets
