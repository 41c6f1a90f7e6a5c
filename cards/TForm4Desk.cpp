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
#include "cards/TForm4.h"
#include "core/Handbook.h"
#include "desk/HandbookTerms.h"
#include "desk/ReaderData.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/QtText.h"
#include "text/Cp1251.h"

namespace cards {
namespace {

// Message box texts here go through platform::FromQString before Boxes().ShowMessage receives
// them.
std::string Cp1251(const QString& text) { return platform::FromQString(text); }

}  // namespace

void TForm4::AddDeskActions() {
  // A picture of -1 leaves these actions without an icon, because MakeAction sets one only for a
  // picture of 0 or more.
  Action7 = MakeAction("Печать", -1);
  Action7->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  Action8 = MakeAction("Сохранить как…", -1);
  Action8->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  Action6 = MakeAction("Избранное", -1);
  Action6->setCheckable(true);
  Action6->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  // Stays disabled until ShowFavouriteState sees a reader and a nonzero FEuphUid.
  Action6->setEnabled(false);
  for (QAction* action : {Action7, Action8, Action6}) {
    action->setToolTip(action->text() + QStringLiteral(" (") +
                       action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
    action->setShortcutContext(Qt::WindowShortcut);
  }
  // These three follow the four actions the constructor put on ToolBar1 before calling here.
  ToolBar1->addActions({Action7, Action8, Action6});
  // Every button is reached with Tab, not only with the mouse.
  for (QAction* action : ToolBar1->actions())
    if (QWidget* button = ToolBar1->widgetForAction(action)) button->setFocusPolicy(Qt::TabFocus);
  connect(Action6, &QAction::triggered, this, &TForm4::Action6Execute);
  connect(Action7, &QAction::triggered, this, &TForm4::Action7Execute);
  connect(Action8, &QAction::triggered, this, &TForm4::Action8Execute);
}

// The destructor calls this with nullptr, so the reader's callback never reaches a destroyed card.
void TForm4::SetReader(desk::ReaderData* reader) {
  if (reader_) reader_->Unsubscribe(readerSubscription_);
  reader_ = reader;
  readerSubscription_ = reader_ ? reader_->Subscribe([this] { ShowFavouriteState(); }) : 0;
  ShowFavouriteState();
}

// ShowArticle and ShowEntry call this after setting FEuphUid. Going back or forward through the
// card's own history therefore records the article in the reader's history too.
void TForm4::NoteShown() {
  ShowFavouriteState();
  if (!reader_ || FEuphUid == 0) return;
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.IBDatabase1, FEuphUid);
  if (term) reader_->RecordShown(FEuphUid, term->headword, platform::Now());
}

void TForm4::ShowFavouriteState() {
  Action6->setEnabled(reader_ != nullptr && FEuphUid != 0);
  Action6->setChecked(reader_ != nullptr && reader_->IsFavourite(FEuphUid));
}

// Runs after the action has flipped its checked state.
void TForm4::Action6Execute() {
  // Action6 has already flipped. Checking an article that has left the handbook is undone on the
  // spot. Unchecking is passed on with an empty headword when the term is gone.
  if (!reader_ || FEuphUid == 0) return;
  const bool on = Action6->isChecked();
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.IBDatabase1, FEuphUid);
  if (on && !term) {
    Action6->setChecked(false);
    return;
  }
  reader_->SetFavourite(FEuphUid, term ? term->headword : std::string(), on);
}

void TForm4::Action7Execute() {
  const std::optional<std::string> page = ArticlePageOf(handbook_.IBDatabase1, FEuphUid);
  // Nothing happens for an article no longer in the handbook.
  if (!page) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Печать"));
  if (dialog.exec() != QDialog::Accepted) return;
  PrintPage(*page, printer);
}

void TForm4::Action8Execute() {
  const std::optional<std::string> page = ArticlePageOf(handbook_.IBDatabase1, FEuphUid);
  if (!page) return;
  const std::optional<desk::PresentTerm> term = desk::PresentTermOf(handbook_.IBDatabase1, FEuphUid);
  // The save dialog opens on the headword plus .pdf in the home folder.
  const QString suggested = QDir::home().filePath(platform::ToQString(term ? term->headword : std::string()) +
                                                  QStringLiteral(".pdf"));
  QString filter = QStringLiteral("PDF (*.pdf)");
  QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить как…"), suggested,
                                                  QStringLiteral("PDF (*.pdf);;HTML (*.html *.htm)"), &filter);
  // An empty name means the dialog was cancelled.
  if (fileName.isEmpty()) return;
  // A name typed without an extension gets the chosen kind's.
  if (QFileInfo(fileName).suffix().isEmpty())
    fileName += filter.startsWith(QStringLiteral("HTML")) ? QStringLiteral(".html") : QStringLiteral(".pdf");
  // SaveArticleAs shows its own failures, so its answer is dropped here.
  SaveArticleAs(fileName);
}

bool TForm4::SaveArticleAs(const QString& fileName) {
  try {
    // Read again rather than kept from Action8Execute, since the article may have gone while the
    // dialog was open.
    const std::optional<std::string> page = ArticlePageOf(handbook_.IBDatabase1, FEuphUid);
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
