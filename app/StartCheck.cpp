/*
 * Runs the start check from the message loop: ScheduleStartCheck queues one guarded task that may
 * add an article, then prints the program's state and closes the main window. AddArticle fills the
 * editorial pending term, queues the save, then triggers the add action, and the save fires inside
 * the modal editor.
 */
#include "app/StartCheck.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QTimer>

#include <utility>

#include "app/MainWindow.h"
#include "browse/TermGrid.h"
#include "cards/ArticleEditor.h"
#include "core/EditorialTools.h"
#include "core/Handbook.h"
#include "store/Database.h"
#include "platform/ApplicationTitle.h"
#include "platform/Guarded.h"
#include "text/Cp1251.h"
#include "widgets/CollapsibleBar.h"
#include "widgets/CollapsibleBarItem.h"

namespace app {
namespace {

void PrintLine(std::FILE* out, const char* label, const QString& value) {
  std::fprintf(out, "%s: %s\n", label, value.toUtf8().constData());
}

void AddArticle(MainWindow& form, cards::ArticleEditor& editor, const std::string& headword) {
  core::PendingTerm pending = form.EditorialTools().Pending();
  // Stored in CP1251: the UTF-8 headword and a fixed description are converted before SetPending.
  pending.headword = text::Utf8ToCp1251(headword);
  pending.description = text::Utf8ToCp1251("Статья, добавленная проверкой программы.");
  form.EditorialTools().SetPending(std::move(pending));
  // The editor is modal: "Сохранить" is pressed from inside its own message loop.
  QTimer::singleShot(0, &editor, platform::Guard([&editor] { editor.CleanAndSave(); }));
  // The save timer is queued before this trigger because the trigger blocks in the editor's modal
  // loop, and the zero-time timer fires inside that loop.
  if (auto* add = form.findChild<QAction*>(QStringLiteral("Action1"))) add->trigger();
}

void PrintState(MainWindow& form, std::FILE* out) {
  PrintLine(out, "title", QString::fromStdString(platform::ApplicationTitle()));
  PrintLine(out, "database", QString::fromStdString(form.Handbook().Connection().DatabaseName()));
  // Controls are found by object name; when a bar or grid is not found, no category or term lines
  // are printed for it.
  if (const auto* bar = form.findChild<widgets::CollapsibleBar*>(QStringLiteral("JvXPBarCathegory")))
    for (int item = 0; item < bar->ItemCount(); ++item) PrintLine(out, "category", bar->Item(item).text());
  if (const auto* grid = form.findChild<browse::TermGrid*>(QStringLiteral("DBGridEh1"))) {
    const QAbstractItemModel& model = *grid->model();
    for (int row = 0; row < model.rowCount(); ++row) PrintLine(out, "term", model.index(row, 0).data().toString());
  }
  // Flushed so that whoever reads the stream has every line before the window closes and the run
  // ends.
  std::fflush(out);
}

}  // namespace

void ScheduleStartCheck(MainWindow& form, cards::ArticleEditor& editor, std::string addHeadword, std::FILE* out) {
  // addHeadword is moved into the task, while form and editor are captured by reference, so both
  // must still exist when it runs.
  QTimer::singleShot(0, &form, platform::Guard([&form, &editor, addHeadword = std::move(addHeadword), out] {
    if (!addHeadword.empty()) AddArticle(form, editor, addHeadword);
    PrintState(form, out);
    form.close();
  }));
}

}  // namespace app
