/*
 * Serves the desktop's search over D-Bus. One object is exported with its adaptors and holds the
 * service name. Find keeps recent hits so that later description requests can be answered. Every
 * call from the bus emits Asked before it does anything else.
 */
#include "platform/DesktopSearch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <algorithm>

#include "platform/GnomeSearchAdaptor.h"
#include "platform/KRunnerAdaptor.h"

namespace platform {
namespace {

// Descriptions asked for after the hits: the ones of the last few searches are enough.
constexpr std::size_t kKnownHits = 100;

}  // namespace

DesktopSearch::DesktopSearch(Answers answers, QObject* parent) : QObject(parent), answers_(std::move(answers)) {
  // GnomeSearchAdaptor takes this object as its Qt parent, so ExportAdaptors exports it and it is
  // deleted with this object.
  new GnomeSearchAdaptor(*this);
  new KRunnerAdaptor(*this);
}

DesktopSearch::~DesktopSearch() = default;

bool DesktopSearch::Register(bool yielding) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  // The object is exported before the name is claimed, so calls that arrive once the name is held
  // find it. It is unregistered again if the claim fails.
  if (!bus.registerObject(QString::fromLatin1(kPath), this, QDBusConnection::ExportAdaptors)) return false;
  const QString service = QString::fromLatin1(kService);
  // A yielding claim fails rather than queue, and lets a later claimant replace it. A non-yielding
  // claim takes the name over and keeps it.
  const auto reply = bus.interface()->registerService(
      service, yielding ? QDBusConnectionInterface::DontQueueService : QDBusConnectionInterface::ReplaceExistingService,
      yielding ? QDBusConnectionInterface::AllowReplacement : QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    bus.unregisterObject(QString::fromLatin1(kPath));
    return false;
  }
  // The signal reports every name unregistered on the bus, so only this service's name counts.
  connect(bus.interface(), &QDBusConnectionInterface::serviceUnregistered, this, [this, service](const QString& name) {
    if (name == service) emit NameLost();
  });
  return true;
}

std::vector<DesktopHit> DesktopSearch::Find(const QString& text) {
  emit Asked();
  std::vector<DesktopHit> hits = answers_.find ? answers_.find(text.simplified()) : std::vector<DesktopHit>();
  if (hits.size() > static_cast<std::size_t>(kMostHits)) hits.resize(kMostHits);
  for (const DesktopHit& hit : hits) {
    // A hit already known is moved to the end, which keeps the newest last and each id once.
    std::erase_if(known_, [&hit](const DesktopHit& known) { return known.id == hit.id; });
    known_.push_back(hit);
  }
  // The oldest are dropped: with 98 known and 5 new ids, 103 become 100 by erasing the first 3.
  if (known_.size() > kKnownHits) known_.erase(known_.begin(), known_.end() - kKnownHits);
  return hits;
}

const DesktopHit* DesktopSearch::Known(const QString& id) const {
  const auto found = std::find_if(known_.begin(), known_.end(), [&id](const DesktopHit& hit) { return hit.id == id; });
  // The pointer points into known_ and is valid only until the next Find changes it.
  return found == known_.end() ? nullptr : &*found;
}

void DesktopSearch::Activate(const QString& id) {
  emit Asked();
  if (answers_.activate) answers_.activate(id);
}

void DesktopSearch::Launch(const QString& text) {
  emit Asked();
  // A text that is blank once its whitespace is simplified is ignored.
  if (answers_.launch && !text.simplified().isEmpty()) answers_.launch(text.simplified());
}

}  // namespace platform
