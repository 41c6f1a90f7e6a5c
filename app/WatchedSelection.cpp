/*
 * The setting is read once at construction and applied to the SelectionWatch, whose Held signal
 * drives LookUp. When both the watch and a system tray are available, a tray icon offers a
 * checkable toggle and a way back to the main window. SetOn keeps the watch, the tray check and
 * the stored setting in step. LookUp searches the index and either offers a choice page or shows a
 * single term near the cursor, which closes once the pointer leaves it.
 */
#include "app/WatchedSelection.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <exception>
#include <string_view>

#include "app/LookupAnswer.h"
#include "app/LookupCards.h"
#include "app/LookupPages.h"
#include "app/MainWindow.h"
#include "app/PointerAwayClose.h"
#include "core/Handbook.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"

namespace app {
namespace {

// Stored reads this pair and SetOn writes it.
constexpr std::string_view kSection = "Software\\Korvand\\Lookup";
constexpr std::string_view kName = "WatchSelection";

}  // namespace

WatchedSelection::WatchedSelection(core::Handbook& handbook, MainWindow& mainWindow, LookupCards& cards)
    : handbook_(handbook), mainWindow_(mainWindow), cards_(cards) {
  connect(&watch_, &platform::SelectionWatch::Held, this, &WatchedSelection::LookUp);
  // Applied before the tray is built, so its check mark starts from the stored state.
  watch_.SetOn(Stored());
  if (platform::SelectionWatch::Available() && QSystemTrayIcon::isSystemTrayAvailable()) ShowTrayIcon();
}

// The tray icon has no parent and is deleted here; its menu belongs to mainWindow_.
WatchedSelection::~WatchedSelection() { delete tray_; }

bool WatchedSelection::Stored() {
  try {
    // A missing value counts as 0, meaning off; any nonzero value means on.
    return platform::SettingsStore().ReadInteger(kSection, kName).value_or(0) != 0;
  } catch (const std::exception&) {
    return false;
  }
}

void WatchedSelection::SetOn(bool on) {
  watch_.SetOn(on);
  // setChecked re-emits toggled, and the comparison at 542 then finds the watch already switched,
  // so SetOn is not entered again.
  if (trayToggle_) trayToggle_->setChecked(on);
  try {
    platform::SettingsStore().WriteInteger(kSection, kName, on ? 1 : 0);
  } catch (const std::exception&) {
    // The watch still follows the request for this run.
  }
}

void WatchedSelection::ShowTrayIcon() {
  tray_ = new QSystemTrayIcon(QGuiApplication::windowIcon());
  tray_->setToolTip(QStringLiteral("Корванд - медицинский справочник"));
  auto* menu = new QMenu(&mainWindow_);
  trayToggle_ = menu->addAction(QStringLiteral("Показывать статью для выделенного текста"));
  trayToggle_->setCheckable(true);
  trayToggle_->setChecked(watch_.On());
  connect(trayToggle_, &QAction::toggled, this, [this](bool on) {
    if (on != watch_.On()) SetOn(on);
  });
  // The action is connected with mainWindow_ as its context, so the connection ends when the main
  // window does.
  connect(menu->addAction(QStringLiteral("Открыть справочник")), &QAction::triggered, &mainWindow_, [this] {
    mainWindow_.show();
    mainWindow_.raise();
    mainWindow_.activateWindow();
  });
  tray_->setContextMenu(menu);
  tray_->show();
}

void WatchedSelection::LookUp(const QString& text) {
  // Until the index is ready nothing can be found, and a watch never says so: no empty cards.
  if (!handbook_.IndexReady()) return;
  try {
    const std::vector<search::SearchHit> hits =
        EquallyGoodHits(handbook_.FindInIndex(platform::FromQString(text), kLookupHitsAsked));
    // Places are compared by their order, so only a best hit at HeadwordWords or better opens
    // anything; a weaker match stays silent.
    if (hits.empty() || hits.front().place > search::HitPlace::HeadwordWords) return;
    const LookupCards::Opening opening{QCursor::pos(), false};
    // Several equally good hits open a choice page, which always counts as shown. A single hit
    // relies on ShowTerm to report whether it opened a card.
    const bool shown = hits.size() > 1 ? (cards_.ShowPage(ChoicePage(text.toStdString(), hits), opening), true)
                                       : cards_.ShowTerm(hits.front().key, hits.front().section, opening);
    // CurrentCard is checked because a shown page may still leave no card to attach to.
    if (shown && cards_.CurrentCard()) PointerAwayClose::Attach(*cards_.CurrentCard());
  } catch (const std::exception&) {
    // A look-up nobody asked for says nothing: the person goes on reading elsewhere.
  }
}

}  // namespace app
