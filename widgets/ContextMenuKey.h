#pragma once
// Shift+F10 opens the focused widget's context menu wherever the Menu key does: many keyboards
// have no Menu key, and readers who work by keys expect Shift+F10. The menu comes up at the
// widget's current place (its current item, its text cursor, else its middle), as from the Menu key.
#include <QObject>

namespace widgets {

class ContextMenuKey : public QObject {
 public:
  // Once per application; later calls do nothing.
  static void Install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
};

}  // namespace widgets
