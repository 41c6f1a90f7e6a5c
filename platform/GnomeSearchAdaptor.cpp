/*
 * Translates the GNOME Shell search provider calls into calls on DesktopSearch. The terms are
 * joined with single blanks, and ids are passed through unchanged.
 */
#include "platform/GnomeSearchAdaptor.h"

#include <QDBusMetaType>

#include "platform/DesktopSearch.h"

namespace platform {

GnomeSearchAdaptor::GnomeSearchAdaptor(DesktopSearch& search) : QDBusAbstractAdaptor(&search), search_(search) {
  // Registering this type lets GetResultMetas's list of maps be marshalled onto the bus.
  qDBusRegisterMetaType<QList<QVariantMap>>();
}

QStringList GnomeSearchAdaptor::GetInitialResultSet(const QStringList& terms) {
  QStringList ids;
  // Find also records the hits, which is what lets GetResultMetas describe these ids later.
  for (const DesktopHit& hit : search_.Find(terms.join(QLatin1Char(' ')))) ids << hit.id;
  return ids;
}

// The text grew: looked up again, since a longer text may find what a shorter one ranked lower.
QStringList GnomeSearchAdaptor::GetSubsearchResultSet(const QStringList& /*previousResults*/, const QStringList& terms) {
  return GetInitialResultSet(terms);
}

QList<QVariantMap> GnomeSearchAdaptor::GetResultMetas(const QStringList& identifiers) {
  QList<QVariantMap> metas;
  for (const QString& id : identifiers)
    if (const DesktopHit* hit = search_.Known(id))
      metas << QVariantMap{{QStringLiteral("id"), hit->id},
                           {QStringLiteral("name"), hit->name},
                           {QStringLiteral("description"), hit->description}};
  return metas;
}

void GnomeSearchAdaptor::ActivateResult(const QString& identifier, const QStringList& /*terms*/, uint /*timestamp*/) {
  // The terms and timestamp are not used; only the id chooses the article.
  search_.Activate(identifier);
}

void GnomeSearchAdaptor::LaunchSearch(const QStringList& terms, uint /*timestamp*/) {
  // Launch ignores a text that is blank after simplifying.
  search_.Launch(terms.join(QLatin1Char(' ')));
}

}  // namespace platform
