#pragma once
// KRunner's interface for programs that answer over the bus (org.kde.krunner1) on DesktopSearch.
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace platform {

class DesktopSearch;

// One hit as KRunner takes it: (sssida{sv}).
struct KRunnerMatch {
  QString id;
  QString text;
  QString iconName;
  int type = 0;  // 100 an exact match, 30 a possible one
  double relevance = 0;
  QVariantMap properties;  // "subtext": the category
};
// One action KRunner offers beside a hit: (sss). The program offers none.
struct KRunnerAction {
  QString id;
  QString text;
  QString iconName;
};

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerAction& action);

class KRunnerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

 public:
  explicit KRunnerAdaptor(DesktopSearch& search);

 public slots:
  QList<platform::KRunnerAction> Actions();
  QList<platform::KRunnerMatch> Match(const QString& query);
  void Run(const QString& matchId, const QString& actionId);

 private:
  DesktopSearch& search_;
};

}  // namespace platform

Q_DECLARE_METATYPE(platform::KRunnerMatch)
Q_DECLARE_METATYPE(platform::KRunnerAction)
