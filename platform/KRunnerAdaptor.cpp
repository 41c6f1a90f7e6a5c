/*
 * Answers KRunner from DesktopSearch. Match turns each hit of Find into a match, Run activates the
 * chosen id, and Actions offers nothing. The stream operators carry the match and action
 * structures over the bus, and the constructor registers them before any reply has to marshal
 * them.
 */
#include "platform/KRunnerAdaptor.h"

#include <QDBusMetaType>

#include "platform/DesktopSearch.h"

namespace platform {
namespace {

constexpr int kExactMatch = 100;
constexpr int kPossibleMatch = 30;

}  // namespace

// The field order makes up the bus signature (sssida{sv}). A change here and in operator>> must
// keep both in step.
QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerMatch& match) {
  argument.beginStructure();
  argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerMatch& match) {
  argument.beginStructure();
  argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const KRunnerAction& action) {
  argument.beginStructure();
  argument << action.id << action.text << action.iconName;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KRunnerAction& action) {
  argument.beginStructure();
  argument >> action.id >> action.text >> action.iconName;
  argument.endStructure();
  return argument;
}

// With the search object as parent, the adaptor is exported wherever that object is registered on
// the bus.
KRunnerAdaptor::KRunnerAdaptor(DesktopSearch& search) : QDBusAbstractAdaptor(&search), search_(search) {
  qDBusRegisterMetaType<KRunnerMatch>();
  qDBusRegisterMetaType<QList<KRunnerMatch>>();
  qDBusRegisterMetaType<KRunnerAction>();
  qDBusRegisterMetaType<QList<KRunnerAction>>();
}

QList<KRunnerAction> KRunnerAdaptor::Actions() { return {}; }

// Only the first hit is marked exact, and relevance drops by 0.1 per hit. With three hits the
// types are 100, 30, 30 and the relevances about 1.0, 0.9 and 0.8.
QList<KRunnerMatch> KRunnerAdaptor::Match(const QString& query) {
  QList<KRunnerMatch> matches;
  double relevance = 1.0;
  for (const DesktopHit& hit : search_.Find(query)) {
    matches << KRunnerMatch{hit.id, hit.name, QStringLiteral("ru.korvand_med.Handbook"),
                            matches.isEmpty() ? kExactMatch : kPossibleMatch, relevance,
                            QVariantMap{{QStringLiteral("subtext"), hit.description}}};
    relevance -= 0.1;
  }
  return matches;
}

// The action id is ignored, since Actions offers none.
void KRunnerAdaptor::Run(const QString& matchId, const QString& /*actionId*/) { search_.Activate(matchId); }

}  // namespace platform
