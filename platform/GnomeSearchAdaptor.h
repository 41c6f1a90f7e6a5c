/*
 * Exports DesktopSearch to GNOME Shell over the bus. Qt publishes each public slot of this adaptor
 * as a bus method of the interface named in Q_CLASSINFO.
 */
#pragma once
// GNOME Shell's search provider interface (org.gnome.Shell.SearchProvider2) on DesktopSearch.
#include <QDBusAbstractAdaptor>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace platform {

class DesktopSearch;

class GnomeSearchAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

 public:
  explicit GnomeSearchAdaptor(DesktopSearch& search);

 public slots:
  // The slot names and argument types are what the bus exposes, so they must keep the interface's
  // spelling.
  QStringList GetInitialResultSet(const QStringList& terms);
  QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
  QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
  void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
  void LaunchSearch(const QStringList& terms, uint timestamp);

 private:
  // Held by reference: the DesktopSearch must outlive the adaptor.
  DesktopSearch& search_;
};

}  // namespace platform
