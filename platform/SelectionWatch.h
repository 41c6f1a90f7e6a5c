#pragma once
// Watches the text the person selects in other programs (X11's primary selection): a selection
// held for a moment, short enough to be a term, is announced once. Selections the program made
// itself are passed over.
#include <QObject>
#include <QString>

class QTimer;

namespace platform {

class SelectionWatch : public QObject {
  Q_OBJECT

 public:
  // How long a selection must stay unchanged, and how long it may be (blanks folded).
  static constexpr int kHoldMs = 300;
  static constexpr int kLongestText = 60;

  explicit SelectionWatch(QObject* parent = nullptr);
  ~SelectionWatch() override;

  // Whether the platform has a selection other programs' choices reach (X11).
  static bool Available();

  // Off at first; does nothing where the platform has no selection.
  void SetOn(bool on);
  bool On() const { return on_; }

 signals:
  // 1 to kLongestText characters, selected in another program and held kHoldMs.
  void Held(const QString& text);

 private:
  void Changed(int mode);
  void Check();

  bool on_ = false;
  QTimer* hold_;
};

}  // namespace platform
