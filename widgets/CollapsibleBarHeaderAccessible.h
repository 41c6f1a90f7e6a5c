#pragma once
// What a screen reader learns of a bar's header: a button named by the caption that can be
// expanded, says whether it is, and toggles through its action; a caption where it cannot fold.
#include <QAccessibleWidget>

namespace widgets {

class CollapsibleBarHeader;

class CollapsibleBarHeaderAccessible : public QAccessibleWidget {
 public:
  explicit CollapsibleBarHeaderAccessible(CollapsibleBarHeader* header);

  // A header that cannot fold is only a caption.
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  // Installs the factory that gives every header this interface; once is enough.
  static void Install();

 private:
  CollapsibleBarHeader* Header() const;
};

}  // namespace widgets
