#pragma once
// The start-up probes' clock: bench/run passes the moment it launched the process (CLOCK_MONOTONIC
// nanoseconds) in KORVAND_BENCH_LAUNCH_NS, and a probe stops it at the end of a widget's first paint.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <time.h>

#include <cstdlib>
#include <functional>
#include <utility>

namespace bench {

inline double MillisecondsSinceLaunch() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const double launched = std::atof(std::getenv("KORVAND_BENCH_LAUNCH_NS") ? std::getenv("KORVAND_BENCH_LAUNCH_NS") : "0");
  return (static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec) - launched) / 1e6;
}

// Calls `then` once, at the end of the first paint of `widget`.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget& widget, std::function<void()> then) : then_(std::move(then)) { widget.installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || done_) return false;
    done_ = true;
    static_cast<QWidget*>(watched)->removeEventFilter(this);
    // After this paint has finished.
    QTimer::singleShot(0, this, then_);
    return false;
  }

 private:
  std::function<void()> then_;
  bool done_ = false;
};

}  // namespace bench
