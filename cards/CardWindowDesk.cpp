// The card's reader commands: the favourite toggle, printing and saving, and its part in the
// reader's history.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

#include <exception>
#include <optional>

#include "cards/ArticleOutput.h"
#include "cards/CardWindow.h"
#include "core/Handbook.h"
#include "desk/HandbookTerms.h"
#include "desk/ReaderData.h"
#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "text/Cp1251.h"

namespace cards {
namespace {

// Message box texts here go through platform::FromQString before Boxes().ShowMessage receives them
// as a std::string.
std::string Cp1251(const QString& text) { return platform::FromQString(text); }

}  // namespace

void CardWindow::AddDeskActions() {
  printAction_ = MakeAction("Печать", -1);
  printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  saveAsAction_ = MakeAction("Сохранить как…", -1);
  saveAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  favouriteAction_ = MakeAction("Избранное", -1);
  favouriteAction_->setCheckable(true);
  favouriteAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  // Off until ShowFavouriteState finds both a reader and a nonzero article key.
  favouriteAction_->setEnabled(false);
  for (QAction* action : {printAction_, saveAsAction_, favouriteAction_}) {
    // Builds tooltips such as "Печать (Ctrl+P)", with the shortcut written in the platform's own
    // notation.
    action->setToolTip(action->text() + QStringLiteral(" (") +
                       action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    // WindowShortcut limits each key to the card window it was pressed in, so several open cards
    // do not share Ctrl+P.
    action->setShortcutContext(Qt::WindowShortcut);
  }
  toolBar_->addActions({printAction_, saveAsAction_, favouriteAction_});
  // Every button is reached with Tab, not only with the mouse.
  for (QAction* action : toolBar_->actions())
    if (QWidget* button = toolBar_->widgetForAction(action)) button->setFocusPolicy(Qt::TabFocus);
  connect(favouriteAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::ToggleFavourite));
  connect(printAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::PrintArticle));
  connect(saveAsAction_, &QAction::triggered, this, platform::Guard(this, &CardWindow::SaveArticleAs));
}

void CardWindow::SetReader(desk::ReaderData* reader) {
  // Leaves the old reader first; otherwise it would keep calling this card back after the switch.
  // A subscription of 0 stands for no reader.
  if (reader_) reader_->Unsubscribe(readerSubscription_);
  reader_ = reader;
  readerSubscription_ = reader_ ? reader_->Subscribe([this] { ShowFavouriteState(); }) : 0;
  // Brings the button in line with the new reader at once, without waiting for a notification.
  ShowFavouriteState();
}

// The button is refreshed for every shown article. History gets an entry only with a reader, a
// nonzero key and a term still in the handbook.
void CardWindow::NoteShown() {
  ShowFavouriteState();
  if (!reader_ || termKey_ == 0) return;
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.Connection(), termKey_);
  if (term) reader_->RecordShown(termKey_, term->headword, platform::Now());
}

void CardWindow::ShowFavouriteState() {
  favouriteAction_->setEnabled(reader_ != nullptr && termKey_ != 0);
  favouriteAction_->setChecked(reader_ != nullptr && reader_->IsFavourite(termKey_));
}

// Runs after the action has flipped its checked state.
void CardWindow::ToggleFavourite() {
  // The action has already flipped. Switching on with the term gone puts the check back and stores
  // nothing. Switching off goes ahead even then, with an empty headword, so a removed article can
  // still leave the favourites.
  if (!reader_ || termKey_ == 0) return;
  const bool on = favouriteAction_->isChecked();
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.Connection(), termKey_);
  if (on && !term) {
    favouriteAction_->setChecked(false);
    return;
  }
  reader_->SetFavourite(termKey_, term ? term->headword : std::string(), on);
}

void CardWindow::PrintArticle() {
  const std::optional<std::string> page = ArticlePageOf(handbook_.Connection(), termKey_);
  // An article no longer in the handbook gives no page, and no print dialog comes up.
  if (!page) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintPage(*page, printer);
}

void CardWindow::SaveArticleAs() {
  const std::optional<std::string> page = ArticlePageOf(handbook_.Connection(), termKey_);
  if (!page) return;
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.Connection(), termKey_);
  // Suggests the headword plus .pdf in the home folder, e.g. Аорта.pdf. With no term found, the
  // name is only .pdf.
  const QString suggested = QDir::home().filePath(platform::ToQString(term ? term->headword : std::string()) +
                                                  QStringLiteral(".pdf"));
  QString filter = QStringLiteral("PDF (*.pdf)");
  // filter starts on the PDF entry, so PDF is preselected, and getSaveFileName writes the entry
  // finally picked back into it.
  QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить как…"), suggested,
                                                  QStringLiteral("PDF (*.pdf);;HTML (*.html *.htm)"), &filter);
  if (fileName.isEmpty()) return;
  // A name typed without an extension gets the chosen kind's.
  if (QFileInfo(fileName).suffix().isEmpty())
    fileName += filter.startsWith(QStringLiteral("HTML")) ? QStringLiteral(".html") : QStringLiteral(".pdf");
  // With the HTML entry, a typed "notes" arrives here as "notes.html", while "notes.txt" stays as
  // typed. The result is dropped because failures already show a message box.
  SaveArticleTo(fileName);
}

bool CardWindow::SaveArticleTo(const QString& fileName) {
  try {
    // Read again, since the article may have been removed while the dialog was open. PageFormatOf
    // picks the format from the file name.
    const std::optional<std::string> page = ArticlePageOf(handbook_.Connection(), termKey_);
    if (!page) {
      platform::Boxes().ShowMessage(Cp1251(QStringLiteral("Этой статьи больше нет в справочнике.")));
      return false;
    }
    SavePage(*page, fileName, PageFormatOf(fileName));
    return true;
  } catch (const std::exception& error) {
    platform::Boxes().ShowMessage(Cp1251(QStringLiteral("Не удалось сохранить статью в файл %1: %2")
                                             .arg(fileName, QString::fromUtf8(error.what()))));
    return false;
  }
}

}  // namespace cards
