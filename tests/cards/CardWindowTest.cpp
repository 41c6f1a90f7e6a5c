/*
 * Drives the article card windows through an ArticleDesk built on the handbook fixture. It checks
 * how cards are opened, reused, kept with the Action2 toggle, closed and zoomed, and how they
 * follow references, find a selection, copy text and start the editor. Each test opens a card with
 * Open, which moves the fixture's term list to a key and asks the desk for a card, then reaches
 * the card's controls by object name through Child. Keys are sent the way the window system sends
 * them, by offering them to shortcuts through qt_sendShortcutOverrideEvent. Deferred deletions are
 * flushed before a test checks that a window is gone.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>

#include <memory>
#include <string>
#include <vector>

#include "cards/ArticleDesk.h"
#include "cards/ArticleEditing.h"
#include "cards/ArticleView.h"
#include "cards/CardZoom.h"
#include "cards/CardWindow.h"
#include "tests/cards/EditorScript.h"
#include "tests/cards/HandbookFixture.h"
#include "tests/support/Ansi.h"
#include "text/Cp1251.h"

// What the window system does with a key press before the focused widget sees it: offer it to
// the shortcuts. Exported by Qt Gui for this purpose; true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

using cards::ArticleDesk;
using cards::CardWindow;
using cards_testing::EditorScript;
using namespace cards_testing;
using testing_support::ansi;

// The two captions the Action2 toggle switches between: the first while the toggle is off, the
// second while it is on, each checked below together with the action's image index.
const QString kLooseCaption = QStringLiteral("Сделать карточку временной");
const QString kPinnedCaption = QStringLiteral("Сделать карточку постоянной");

// Reads a dynamic property the card sets on the action; toInt gives 0 when the property is absent.
int ImageIndex(const QAction* action) { return action->property("ImageIndex").toInt(); }

// Sends a left press and release straight to the widget at a point in its own coordinates, mapping
// it to a global point, so no real pointer or running event loop is needed.
void Click(QWidget* target, QPoint at) {
  const QPointF local(at);
  const QPointF global(target->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  // The release carries NoButton as the held buttons because the button is already up; the press
  // carries LeftButton as both the button and the held set.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// The note "Найти выделенное" leaves at the pointer, if one is shown.
QLabel* ShownNote() {
  // The note is its own top-level window, so it is looked up among top-level widgets by object
  // name; a hidden one counts as absent, and a window of that name that is no QLabel yields null
  // from qobject_cast.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String("PointerNote") && window->isVisible()) return qobject_cast<QLabel*>(window);
  return nullptr;
}

// Fixture owning the desk under test; the desk's edit callback opens the fixture's editor on the
// current article.
class CardWindowTest : public HandbookFixture {
 protected:
  // The callback captures this, so it reaches editor_ at the moment the card asks for an edit.
  CardWindowTest()
      : desk_(std::make_unique<ArticleDesk>(handbook_, [this] {
          cards::EditCurrentArticle(*editor_);
        })) {}
  // Releases the desk at the start of teardown, while the fixture's handbook is still alive.
  ~CardWindowTest() override { desk_.reset(); }

  // Moves the term list to the key, then asks the desk for a card; the desk decides between
  // reusing its current card and making a new one, and the tests compare the returned reference by
  // address to tell which happened.
  CardWindow& Open(int euphUid) {
    GoTo(euphUid);
    desk_->OpenCard();
    return *desk_->CurrentCard();
  }

  // The card's controls, found by their documented names.
  static cards::ArticleView* View(const CardWindow& card) { return Child<cards::ArticleView>(card, "HTMLViewer1"); }
  static cards::ArticleView* View(const CardWindow* card) { return View(*card); }
  static QToolBar* Bar(const CardWindow& card) { return Child<QToolBar>(card, "ToolBar1"); }
  static QAction* Act(const CardWindow& card, const char* name) { return Child<QAction>(card, name); }
  template <class T>
  static T* Child(const CardWindow& card, const char* name) {
    // findChild searches the whole child tree by object name; a missing control is recorded as a
    // non-fatal failure and null is handed back to the caller.
    T* child = card.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  // Plain text of the rendered article, with paragraphs joined by newlines, matching how the
  // expected strings below are written.
  static QString Shown(const CardWindow& card) { return View(card)->toPlainText(); }

  // Key of the row the fixture's term list stands on, which can differ from the key a card shows.
  int CurrentKey() const { return termList_.FieldByName("EUPH_UID").AsInteger(); }

  // Selects the first occurrence of `utf8` in the card's article.
  static void Select(CardWindow& card, const char* utf8) {
    // QTextDocument::find searches from the start and ignores letter case by default, so the first
    // match in any case is taken; for example "опущение" selects "Опущение" in the article.
    const QTextCursor found = View(card)->document()->find(QString::fromUtf8(utf8));
    // An ASSERT inside a void helper returns from the helper only; the calling test goes on.
    ASSERT_FALSE(found.isNull()) << utf8;
    View(card)->setTextCursor(found);
  }

  // The window frame becomes known only once shown, so a few pixels off still count.
  static bool IsCentred(const QWidget& window) {
    // Measured against the available area of the primary screen, which leaves out panels and task
    // bars.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A frame centre at (964, 541) against a screen centre at (960, 540) is 4 + 1 = 5 pixels off
    // and passes; 9 or more fails.
    return (window.frameGeometry().center() - screenCentre).manhattanLength() <= 8;
  }

  int OpenCards() const { return desk_->OpenCards(); }

  std::unique_ptr<ArticleDesk> desk_;
};

// A first card must be visible, stay on top, have a fixed size and an empty title, sit centred,
// and start with the toggle off.
TEST_F(CardWindowTest, FirstOpeningMakesAStayOnTopCardWithTheToggleOff) {
  CardWindow& card = Open(kGastritis);

  EXPECT_EQ(OpenCards(), 1);
  EXPECT_TRUE(card.isVisible());
  EXPECT_TRUE(card.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(card.size(), QSize(439, 374));
  // Equal minimum and maximum sizes mean the card cannot be resized by dragging.
  EXPECT_EQ(card.minimumSize(), card.maximumSize());
  EXPECT_TRUE(card.windowTitle().isEmpty());
  EXPECT_TRUE(IsCentred(card));
  EXPECT_FALSE(card.ToggleOn());
  EXPECT_EQ(Act(card, "Action2")->text(), kLooseCaption);
  // Image index 4 goes with the toggle off and 3 with it on, as the later tests check.
  EXPECT_EQ(ImageIndex(Act(card, "Action2")), 4);
  EXPECT_EQ(card.TermKey(), kGastritis);
  EXPECT_EQ(Shown(card), QStringLiteral("Гастрит\n(Греч. gaster – желудок)\n\n  Воспаление желудка."));

  // The reader's commands follow these (CardDeskTest).
  EXPECT_EQ(Bar(card)->actions().mid(0, 4), (QList<QAction*>{Act(card, "Action2"), Act(card, "Action3"), Act(card, "Action4"), Act(card, "Action1")}));
  // The view's context menu offers copy, copy all, find and edit, but not the toggle, because the
  // policy below turns the widget's actions into its context menu.
  EXPECT_EQ(View(card)->actions(), (QList<QAction*>{Act(card, "Action3"), Act(card, "Action4"), Act(card, "Action1"), Act(card, "Action5")}));
  EXPECT_EQ(View(card)->contextMenuPolicy(), Qt::ActionsContextMenu);
  EXPECT_EQ(Bar(card)->height(), 26);
}

// With the toggle off, opening another term reuses the same window and keeps the place the user
// moved it to.
TEST_F(CardWindowTest, SecondOpeningReusesTheCardWhereTheUserLeftIt) {
  CardWindow& card = Open(kGastritis);
  card.move(40, 50);

  CardWindow& again = Open(kGastroptosis);

  // The same address shows that the very window object was reused rather than replaced.
  EXPECT_EQ(&again, &card);
  EXPECT_EQ(OpenCards(), 1);
  EXPECT_EQ(card.pos(), QPoint(40, 50));
  EXPECT_EQ(card.TermKey(), kGastroptosis);
  EXPECT_TRUE(Shown(card).startsWith(QStringLiteral("Гастроптоз\n\n  Опущение желудка.")));
  EXPECT_FALSE(card.ToggleOn());
  EXPECT_EQ(Act(card, "Action2")->text(), kLooseCaption);
}

// Turning the toggle on leaves the current card as it is; the next opening makes a new, centred
// card that starts with the toggle already on.
TEST_F(CardWindowTest, ToggleOnMakesTheNextOpeningCreateAFurtherCard) {
  CardWindow& first = Open(kGastritis);
  first.move(10, 10);
  Act(first, "Action2")->trigger();
  EXPECT_TRUE(first.ToggleOn());
  EXPECT_EQ(Act(first, "Action2")->text(), kPinnedCaption);
  EXPECT_EQ(ImageIndex(Act(first, "Action2")), 3);

  CardWindow& second = Open(kStomach);

  EXPECT_NE(&second, &first);
  EXPECT_EQ(OpenCards(), 2);
  EXPECT_TRUE(second.ToggleOn());
  EXPECT_EQ(Act(second, "Action2")->text(), kPinnedCaption);
  EXPECT_EQ(ImageIndex(Act(second, "Action2")), 3);
  EXPECT_TRUE(IsCentred(second));
  EXPECT_EQ(first.TermKey(), kGastritis) << "the first card keeps its article";
  EXPECT_TRUE(Shown(first).startsWith(QStringLiteral("Гастрит")));

  // Turning the newest card's toggle off makes it the reused one again.
  Act(second, "Action2")->trigger();
  EXPECT_EQ(Act(second, "Action2")->text(), kLooseCaption);
  EXPECT_EQ(ImageIndex(Act(second, "Action2")), 4);
  // With the newest card's toggle off again, that card is the one reused, and the count stays at
  // two.
  EXPECT_EQ(&Open(kUlcer), &second);
  EXPECT_EQ(OpenCards(), 2);
}

// Closing the newest card must drop it from the desk even though the older card's toggle is on.
TEST_F(CardWindowTest, ClosingTheNewestCardNeverLetsTheNextOpeningTouchIt) {
  CardWindow& first = Open(kGastritis);
  Act(first, "Action2")->trigger();
  QPointer<CardWindow> second = &Open(kStomach);
  second->close();
  EXPECT_EQ(OpenCards(), 1);
  // The desk lets go of the card when it closes, before the deferred deletion runs, so a later
  // opening cannot reach a window that is about to be destroyed.
  EXPECT_EQ(desk_->CurrentCard(), nullptr) << "forgotten at once, before the window is destroyed";
  // Runs the pending deleteLater calls, so that the QPointer shows whether the window is really
  // gone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(second.isNull());

  // The first card still has its toggle on and is not reused; a fresh card is made, with its
  // toggle off.
  CardWindow& fresh = Open(kGastroptosis);

  EXPECT_NE(&fresh, &first);
  EXPECT_FALSE(fresh.ToggleOn());
  EXPECT_EQ(Act(fresh, "Action2")->text(), kLooseCaption);
  EXPECT_EQ(OpenCards(), 2);
  EXPECT_EQ(first.TermKey(), kGastritis);
}

TEST_F(CardWindowTest, ClosingEveryCardBringsTheCountBackToZero) {
  CardWindow& first = Open(kGastritis);
  Act(first, "Action2")->trigger();
  CardWindow& second = Open(kStomach);
  second.close();
  // Closing both cards in either order brings the count down; with none left, the next opening
  // must build a card from scratch.
  first.close();
  EXPECT_EQ(OpenCards(), 0);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  CardWindow& fresh = Open(kUlcer);
  EXPECT_EQ(OpenCards(), 1);
  EXPECT_FALSE(fresh.ToggleOn());
  EXPECT_EQ(fresh.TermKey(), kUlcer);
}

TEST_F(CardWindowTest, ClickingTheReferenceReportsTheHrefAsWrittenAndFollowsIt) {
  CardWindow& card = Open(kStomach);
  std::vector<std::string> reported;
  // Records each reference the view reports, so the test can check that one click reports exactly
  // once.
  QObject::connect(View(card), &cards::ArticleView::HotSpotClick,
                   [&](const std::string& src) { reported.push_back(src); });

  const QTextCursor link = View(card)->document()->find(QStringLiteral("Гастрит."));
  ASSERT_FALSE(link.isNull());
  QTextCursor inside(View(card)->document());
  // Two characters past the start of the link puts the click inside the anchor rather than on its
  // edge.
  inside.setPosition(link.selectionStart() + 2);
  // cursorRect gives the caret rectangle in viewport coordinates, which is where the click is
  // sent.
  Click(View(card)->viewport(), View(card)->cursorRect(inside).center());

  ASSERT_EQ(reported.size(), 1u);
  // The report is the href in the article's single-byte encoding, with its leading space and final
  // stop; on failure it is printed converted to UTF-8 so it can be read.
  EXPECT_EQ(reported[0], ansi(" Гастрит.")) << text::Cp1251ToUtf8(reported[0]);
  EXPECT_EQ(CurrentKey(), kGastritis) << "the list moves to the referenced term";
  EXPECT_EQ(card.TermKey(), kGastritis);
  EXPECT_TRUE(Shown(card).startsWith(QStringLiteral("Гастрит\n")));
}

TEST_F(CardWindowTest, ReferenceRendersIntoTheCardThatWasClickedAndUnknownTargetsStay) {
  CardWindow& older = Open(kStomach);
  Act(older, "Action2")->trigger();
  CardWindow& newer = Open(kUlcer);
  ASSERT_NE(&older, &newer);

  bool handled = false;
  // handled is an out parameter the card sets; the older card renders the target itself, and the
  // newer card keeps its own article.
  older.FollowReference(ansi(" Гастрит."), handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(older.TermKey(), kGastritis);
  EXPECT_EQ(newer.TermKey(), kUlcer);

  // A target without its closing stop loses a letter; the prefix look-up still finds it.
  GoTo(kUlcer);
  // GoTo moves the list away first, so landing on the target's key shows that the look-up itself
  // moved the list there.
  older.FollowReference(ansi(" Гастроптоз"), handled);
  EXPECT_EQ(CurrentKey(), kGastroptosis);

  // Nothing matches: the list stays and the card shows its current row.
  older.FollowReference(ansi(" Несуществующий."), handled);
  // With no match, the list keeps the row the previous look-up left it on, and the card renders
  // that row.
  EXPECT_EQ(CurrentKey(), kGastroptosis);
  EXPECT_EQ(older.TermKey(), kGastroptosis);
}

TEST_F(CardWindowTest, FindSelectedLooksUpTheSelectedWord) {
  CardWindow& card = Open(kStomach);
  Select(card, "Гастрит.");
  // Action1 is the find command; a selection that ends with a stop still finds the headword.
  Act(card, "Action1")->trigger();
  EXPECT_EQ(CurrentKey(), kGastritis);
  EXPECT_EQ(card.TermKey(), kGastritis);

  // A lower-case word of the origin finds its headword too.
  Select(card, "желудок");
  Act(card, "Action1")->trigger();
  EXPECT_EQ(CurrentKey(), kStomach);

  // An empty selection does nothing, wherever the list stands meanwhile.
  GoTo(kUlcer);
  View(card)->ClearSelection();
  Act(card, "Action1")->trigger();
  EXPECT_EQ(CurrentKey(), kUlcer);
  EXPECT_EQ(card.TermKey(), kStomach);
  // An empty selection brings up no not-found note either.
  EXPECT_EQ(ShownNote(), nullptr);
}

// The person has since moved the list to another term; the selected word is no headword. The card
// must not show that other term as if it were the answer.
TEST_F(CardWindowTest, FindSelectedThatFindsNothingSaysSoAtThePointerForThreeSeconds) {
  CardWindow& card = Open(kGastroptosis);
  const QString before = Shown(card);
  GoTo(kUlcer);
  // The pointer is put at a known point so that the note's position can be checked against it.
  const QPoint pointer = QGuiApplication::primaryScreen()->availableGeometry().center();
  QCursor::setPos(pointer);
  Select(card, "опущение");
  Act(card, "Action1")->trigger();

  EXPECT_EQ(card.TermKey(), kGastroptosis);
  EXPECT_EQ(Shown(card), before);
  EXPECT_EQ(CurrentKey(), kUlcer) << "the list stays where the person left it";
  const QLabel* note = ShownNote();
  ASSERT_NE(note, nullptr);
  // The note quotes the selected text as the article has it, upper-case first letter included,
  // since Select matched without regard to case.
  EXPECT_EQ(note->text(), QStringLiteral("Не найдено: Опущение"));
  // Measured from the note's top-left corner, a Manhattan distance of at most 40 pixels counts as
  // beside the pointer.
  EXPECT_LE((note->frameGeometry().topLeft() - pointer).manhattanLength(), 40) << "beside the pointer";

  // Focus and windows changing (a context menu closing, say) do not take it away early.
  card.activateWindow();
  // Polls the event loop in 50 ms slices until the note goes, with 8 seconds as an upper bound so
  // a note that never goes cannot hang the test.
  QElapsedTimer shown;
  shown.start();
  while (ShownNote() && shown.elapsed() < 8000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  // 2.5 seconds is the lower bound, leaving timer slack below the three seconds the test's name
  // gives.
  EXPECT_GE(shown.elapsed(), 2500) << "gone before the person could read it";
  EXPECT_EQ(ShownNote(), nullptr);
}

// Markup in the article's text is shown as it stands, and a long selection is cut short.
TEST_F(CardWindowTest, TheNotFoundNoteShowsTheSelectionAsPlainText) {
  CardWindow& card = Open(kGastroptosis);
  // The escaped tags render as literal angle brackets, so the selected text contains them,
  // followed by 300 letters.
  card.ShowArticle(ansi("<p>&lt;b&gt;жирный&lt;/b&gt; ") + std::string(300, 'x') + "</p>", kGastroptosis, 1);
  View(card)->selectAll();
  Act(card, "Action1")->trigger();
  QLabel* note = ShownNote();
  ASSERT_NE(note, nullptr);
  // Plain-text format keeps the label from reading the angle brackets as markup.
  EXPECT_EQ(note->textFormat(), Qt::PlainText);
  EXPECT_TRUE(note->text().startsWith(QStringLiteral("Не найдено: <b>жирный</b> xxx"))) << note->text().toStdString();
  // The 300 letters are cut short, so that the whole note stays under 120 characters.
  EXPECT_LT(note->text().size(), 120);
  // Closes the note so that a later test cannot find it.
  note->close();
}

// The article cannot be read (the connection is gone): no card is left hidden yet counted, to be
// reused empty by the next opening; a card already shown keeps its article.
TEST_F(CardWindowTest, ACardWhoseArticleCannotBeReadIsNotLeftHiddenAndCounted) {
  // Counts top-level CardWindow objects after flushing deferred deletions, so a card that was made
  // and then deleted is not counted, while a merely hidden one is.
  const auto cardsAround = [] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int found = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) found += qobject_cast<CardWindow*>(window) != nullptr;
    return found;
  };
  GoTo(kGastritis);
  // With the database closed, reading the article throws out of OpenCard.
  database_.Close();
  EXPECT_ANY_THROW(desk_->OpenCard());
  // The failed opening must leave no counted card, no current card and no card window at all.
  EXPECT_EQ(OpenCards(), 0);
  EXPECT_EQ(desk_->CurrentCard(), nullptr);
  EXPECT_EQ(cardsAround(), 0);

  // Reopens the same file and reloads the list before the next card can read its article.
  database_.Open(databaseFile_.string());
  LoadSection(1);
  CardWindow& card = Open(kGastritis);
  EXPECT_TRUE(card.isVisible());
  EXPECT_EQ(card.TermKey(), kGastritis);
  EXPECT_EQ(OpenCards(), 1);

  const QString shown = Shown(card);
  database_.Close();
  // A second failure while a card is shown must leave that card visible, with its old text and a
  // count of one.
  EXPECT_ANY_THROW(desk_->OpenCard());
  EXPECT_TRUE(card.isVisible());
  EXPECT_EQ(Shown(card), shown);
  EXPECT_EQ(OpenCards(), 1);
  EXPECT_EQ(cardsAround(), 1);
}

TEST_F(CardWindowTest, CopyPutsUnicodeTextOnTheClipboard) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  CardWindow& card = Open(kGastritis);

  // The selection holds an en dash and Cyrillic letters, which must reach the clipboard unchanged
  // as Unicode.
  Select(card, "gaster – желудок");
  Act(card, "Action3")->trigger();
  EXPECT_EQ(clipboard->text(), QStringLiteral("gaster – желудок"));

  View(card)->ClearSelection();
  // With nothing selected, copying leaves empty text on the clipboard instead of the earlier text.
  Act(card, "Action3")->trigger();
  EXPECT_EQ(clipboard->text(), QString());

  // Copy all takes the whole plain text and leaves no selection behind in the view.
  Act(card, "Action4")->trigger();
  EXPECT_EQ(clipboard->text(), QStringLiteral("Гастрит\n(Греч. gaster – желудок)\n\n  Воспаление желудка."));
  EXPECT_FALSE(View(card)->textCursor().hasSelection());
}

TEST_F(CardWindowTest, CopyAllKeepsTheReadersPlaceInALongArticle) {
  // Key of an extra row inserted only for this test.
  constexpr int kLong = 900;
  std::string description;
  // 120 lines ending in CR LF, converted with ansi like every text stored in the table, make the
  // article taller than the card.
  for (int line = 1; line <= 120; ++line) description += ansi("Строка описания номер ") + std::to_string(line) + "\r\n";
  executor_.SetSQL("insert into EUPHEMIZMS (EUPH_UID, EUPHEMIZM, ETIOLOGY, DESCRIPTION, SECTION_UID) values (" +
                   std::to_string(kLong) + ", \"" + ansi("Длинная статья") + "\", \"\", \"" + description + "\", 1)");
  executor_.ExecQuery();
  // The row is put in section 1, so reloading that section brings it into the list before Open
  // looks for it.
  LoadSection(1);
  CardWindow& card = Open(kLong);
  // Lets layout run, so that the scroll bar has its real range before it is read.
  QApplication::processEvents();
  QScrollBar* scroll = View(card)->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "the article must be long enough to scroll";
  // Half the range gives a reading position that differs from both the top and the bottom.
  const int middle = scroll->maximum() / 2;
  scroll->setValue(middle);

  Act(card, "Action4")->trigger();
  QApplication::processEvents();

  // After the copy, the scroll position must be exactly where the reader left it.
  EXPECT_EQ(scroll->value(), middle);
  // The copied text ends with the last line's words, with no line break after them.
  EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Строка описания номер 120")))
      << QGuiApplication::clipboard()->text().right(60).toStdString();
  EXPECT_FALSE(View(card)->textCursor().hasSelection());
}

TEST_F(CardWindowTest, CopyKeysInTheArticleRunTheCardsCommands) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  CardWindow& card = Open(kGastritis);
  // The card must be active and the view focused before a shortcut can reach the card's actions;
  // the assertion stops the test if focus went elsewhere.
  card.activateWindow();
  View(card)->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), View(card));

  // Clearing first proves that the text after Ctrl+A came from that key.
  clipboard->clear();
  // In the view, Ctrl+A copies the whole article and leaves nothing selected, and the shortcut
  // reports the key as taken.
  EXPECT_TRUE(qt_sendShortcutOverrideEvent(View(card), 0, Qt::Key_A, Qt::ControlModifier, {}, false, 1));
  EXPECT_EQ(clipboard->text(), QStringLiteral("Гастрит\n(Греч. gaster – желудок)\n\n  Воспаление желудка."));
  EXPECT_FALSE(View(card)->textCursor().hasSelection());

  Select(card, "Гастрит");
  EXPECT_TRUE(qt_sendShortcutOverrideEvent(View(card), 0, Qt::Key_C, Qt::ControlModifier, {}, false, 1));
  EXPECT_EQ(clipboard->text(), QStringLiteral("Гастрит"));
}

// The card as the reader's keyboard finds it: active, the article focused.
bool PressInCard(CardWindow& card, int key, Qt::KeyboardModifiers modifiers) {
  // Activates the card, focuses its view, lets those events settle, then offers the key to the
  // shortcuts and returns true when one took it.
  card.activateWindow();
  cards::ArticleView* view = card.findChild<cards::ArticleView*>(QStringLiteral("HTMLViewer1"));
  view->setFocus();
  QApplication::processEvents();
  return qt_sendShortcutOverrideEvent(view, 0, key, modifiers, {}, false, 1);
}

// Point size of the view's default font, which is what the zoom changes.
double TextSize(const CardWindow& card) {
  return card.findChild<cards::ArticleView*>(QStringLiteral("HTMLViewer1"))->document()->defaultFont().pointSizeF();
}

TEST_F(CardWindowTest, AltLeftAndRightGoThroughTheArticlesThisCardShowedAndLeaveTheList) {
  CardWindow& card = Open(kStomach);
  bool handled = false;
  // Following a reference gives the card a history of two articles: the one it opened with and the
  // one followed.
  card.FollowReference(ansi(" Гастрит."), handled);
  // Moving the list away shows that going back and forth through the history does not move the
  // list.
  GoTo(kUlcer);

  EXPECT_TRUE(PressInCard(card, Qt::Key_Left, Qt::AltModifier));
  EXPECT_TRUE(Shown(card).startsWith(QStringLiteral("Желудок\n")));
  EXPECT_EQ(card.TermKey(), kStomach) << "the card's commands act on the article shown";
  EXPECT_EQ(CurrentKey(), kUlcer);
  PressInCard(card, Qt::Key_Left, Qt::AltModifier);  // nothing older: stays
  EXPECT_EQ(card.TermKey(), kStomach);

  PressInCard(card, Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(Shown(card).startsWith(QStringLiteral("Гастрит\n")));
  EXPECT_EQ(card.TermKey(), kGastritis);
  EXPECT_EQ(CurrentKey(), kUlcer);
}

TEST_F(CardWindowTest, CtrlKeysAndTheWheelZoomEveryCardWithinBoundsAndTheSizeIsKept) {
  CardWindow& first = Open(kStomach);
  Act(first, "Action2")->trigger();  // the next opening makes a second card
  CardWindow& second = Open(kGastritis);
  // The size at the starting zoom; each step below changes it by a tenth of this value.
  const double normal = TextSize(first);
  const QSize cardSize = first.size();

  // Ctrl+= and Ctrl++ are one step each, so two steps from 100 give 120, which is stored as the
  // zoom shared by every card.
  PressInCard(first, Qt::Key_Equal, Qt::ControlModifier);
  PressInCard(first, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(TextSize(first), normal * 1.2);
  EXPECT_DOUBLE_EQ(TextSize(second), normal * 1.2) << "every card reads at one size";
  EXPECT_EQ(cards::StoredCardZoom(), 120);

  // One wheel notch of 120 with Ctrl held is one more step: 120 becomes 130.
  QWheelEvent up(QPointF(10, 10), first.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View(first)->viewport(), &up);
  EXPECT_DOUBLE_EQ(TextSize(first), normal * 1.3);

  // Thirty steps from 130 would reach 430, but the zoom stops at 300.
  for (int i = 0; i < 30; ++i) PressInCard(first, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(TextSize(first), normal * 3.0);
  // Thirty steps down from 300 would reach 0, but the zoom stops at 70.
  for (int i = 0; i < 30; ++i) PressInCard(first, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(TextSize(first), normal * 0.7);
  EXPECT_EQ(first.size(), cardSize) << "the card keeps its size; the text wraps and scrolls";

  // One more step down at the lower bound leaves the zoom at 70.
  PressInCard(first, Qt::Key_Minus, Qt::ControlModifier);
  first.close();
  second.close();
  CardWindow& later = Open(kUlcer);  // as after a restart: the size comes from the settings
  EXPECT_DOUBLE_EQ(TextSize(later), normal * 0.7);
  // Ctrl+0 returns to 100 and stores that value.
  PressInCard(later, Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(TextSize(later), normal);
  EXPECT_EQ(cards::StoredCardZoom(), 100);
}

TEST_F(CardWindowTest, EscClosesTheCard) {
  CardWindow& card = Open(kStomach);
  QPointer<CardWindow> watched(&card);
  // Esc is taken by a shortcut that closes the card, and the window deletes itself once deferred
  // deletions run.
  EXPECT_TRUE(PressInCard(card, Qt::Key_Escape, Qt::NoModifier));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(OpenCards(), 0);
}

TEST_F(CardWindowTest, EditFromTheCardEditsItsArticleEvenAfterTheListMoved) {
  CardWindow& card = Open(kGastroptosis);
  // The list moves to another term after the card opened, so the editor has to be fed from the
  // card's own key.
  GoTo(kUlcer);

  std::string headwordShown;
  {
    // The script records the headword the editor came up with, then saves new fields through the
    // editor's own controls.
    EditorScript script(*editor_, [&](cards::ArticleEditor& shown) {
      headwordShown = shown.Headword();
      EditorScript::Save("Гастроптоз", "греч. ptosis", "опущение желудка.")(shown);
    });
    // Action5 starts the edit; the script's scope ends before the checks, so its event filter is
    // removed by then.
    Act(card, "Action5")->trigger();
    EXPECT_TRUE(script.Shown());
  }
  EXPECT_EQ(headwordShown, ansi("Гастроптоз"));
  // CHANGED holds a plus on the row that was edited.
  EXPECT_EQ(Value("select CHANGED from EUPHEMIZMS where EUPH_UID = " + std::to_string(kGastroptosis)), "+");
  EXPECT_EQ(Value("select ETIOLOGY from EUPHEMIZMS where EUPH_UID = " + std::to_string(kGastroptosis)),
            ansi("греч. ptosis"));
  EXPECT_TRUE(Shown(card).startsWith(QStringLiteral("Гастроптоз\n\n"))) << "the card is not re-rendered";
}

// The list shows another category, or one without terms: the card's own article is edited, the
// list brought back to it, and no other row is written.
TEST_F(CardWindowTest, EditFromACardEditsItsArticleWhateverCategoryTheListShows) {
  // Each pass opens the same card, then loads a different section into the list before editing.
  for (const int listed : {0, kEmptySection}) {
    SCOPED_TRACE(listed);
    CardWindow& card = Open(kGastritis);
    LoadSection(listed);
    // Read beforehand, so that the pass can show the edit did not land on this row.
    const std::string generalBefore = Value("select DESCRIPTION from EUPHEMIZMS where EUPH_UID = " + std::to_string(kGeneral));
    std::string headwordShown;
    {
      EditorScript script(*editor_, [&](cards::ArticleEditor& shown) {
        headwordShown = shown.Headword();
        EditorScript::Save("Гастрит", "греч.", "Воспаление.")(shown);
      });
      Act(card, "Action5")->trigger();
      EXPECT_TRUE(script.Shown());
    }
    EXPECT_EQ(headwordShown, ansi("Гастрит"));
    EXPECT_EQ(Value("select DESCRIPTION from EUPHEMIZMS where EUPH_UID = " + std::to_string(kGastritis)),
              ansi("Воспаление."));
    EXPECT_EQ(Value("select DESCRIPTION from EUPHEMIZMS where EUPH_UID = " + std::to_string(kGeneral)), generalBefore);
    // Exactly one row carries the mark, so no other row was written.
    EXPECT_EQ(Count("CHANGED = '+'"), 1);
    EXPECT_EQ(CurrentKey(), kGastritis) << "the list shows the article edited";
    // Clears the mark, so that the next pass counts from zero again.
    executor_.SetSQL("update EUPHEMIZMS set CHANGED = null where CHANGED = '+'");
    executor_.ExecQuery();
  }
}

// Gone since the card showed it: the card says so and the editor does not come up for another row.
TEST_F(CardWindowTest, EditFromACardWhoseArticleIsGoneSaysSoAndWritesNothing) {
  CardWindow& card = Open(kGastroptosis);
  // Deleting the term and reloading the list leaves the card showing an article the handbook no
  // longer has.
  handbook_.DeleteTerm(kGastroptosis);
  LoadSection(0);
  {
    // SaveAsShown would save whatever the editor showed; the test expects the editor never to come
    // up.
    EditorScript script(*editor_, EditorScript::SaveAsShown());
    Act(card, "Action5")->trigger();
    EXPECT_FALSE(script.Shown());
  }
  // The only message box is the one telling the user the article is gone.
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, ansi("Этой статьи больше нет в справочнике."));
  EXPECT_EQ(Count("CHANGED = '+'"), 0);
}

TEST_F(CardWindowTest, EmptyListRendersAnEmptyArticle) {
  // The section has no rows, yet OpenCard still makes a card, with key 0 and no text.
  LoadSection(kEmptySection);
  desk_->OpenCard();
  CardWindow* card = desk_->CurrentCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->TermKey(), 0);
  EXPECT_EQ(View(card)->toPlainText().trimmed(), QString());
}

}  // namespace
