/*
 * An invisible, sizeless child widget that accessibility reports as a notification. Tell hides it,
 * sets the news as its name and shows it again, so readers announce that name.
 */
#include "widgets/ScreenReaderNews.h"

#include <QAccessibleWidget>

namespace widgets {
namespace {

QAccessibleInterface* MakeNotification(const QString& className, QObject* object) {
  if (className == QLatin1String(ScreenReaderNews::staticMetaObject.className()))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  return nullptr;
}

}  // namespace

ScreenReaderNews::ScreenReaderNews(QWidget* window) : QWidget(window) {
  // The factory is installed once per process and answers only for this class.
  static const bool installed = (QAccessible::installFactory(MakeNotification), true);
  (void)installed;
  setFixedSize(0, 0);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void ScreenReaderNews::Tell(const QString& news) {
  hide();
  setAccessibleName(news);
  show();  // the reader hears a notification that appears
}

}  // namespace widgets
