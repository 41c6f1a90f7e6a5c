/*
 * Serves the desk. Handle answers the stylesheet and the login form without a session and sends
 * any other request without a live session to /login. It refuses a POST whose form token is not
 * the session's and passes the rest to Route under the database mutex. Route builds pages, or
 * hands the two POST actions to Decide and Publish, which write and then show the resulting page.
 * Any exception on that path is rolled back and shown as an error page. Texts go to and from the
 * database in CP1251 and to the browser in UTF-8, and every reply gets the same security headers.
 */
#include "producer/desk/DeskSite.h"

#include <charconv>
#include <optional>
#include <thread>

#include "platform/Clock.h"
#include "producer/EditorDecisions.h"
#include "producer/ProducerDatabase.h"
#include "producer/Publishing.h"
#include "producer/desk/DeskPages.h"
#include "producer/desk/DeskReading.h"
#include "producer/desk/DeskTables.h"
#include "producer/desk/Editors.h"
#include "article/HtmlText.h"
#include "store/DatabaseError.h"
#include "store/Query.h"
#include "text/Cp1251.h"

namespace producer::desk {
namespace {

constexpr int kRowsShown = 200;

DeskReply Html(int status, const std::string& body) {
  return {status, {{"Content-Type", "text/html; charset=utf-8"}}, body};
}

// A 303 makes the browser follow with a GET, so reloading the page does not send the form again.
DeskReply Redirect(const std::string& to) { return {303, {{"Location", to}}, ""}; }

// An absent, empty or not wholly numeric field gives none: "42" is 42, while "4 2", "42x", "+42"
// and values beyond int all give none.
std::optional<int> Number(const std::map<std::string, std::string>& fields, const std::string& name) {
  const auto found = fields.find(name);
  if (found == fields.end() || found->second.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(found->second.data(), found->second.data() + found->second.size(), value);
  if (error != std::errc() || end != found->second.data() + found->second.size()) return std::nullopt;
  return value;
}

std::string Field(const std::map<std::string, std::string>& fields, const std::string& name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

DeskReply BadRequest() { return Html(400, DeskPage({"Неверный запрос", "", ""}, "<p>Такой страницы или формы нет.</p>")); }

// Marked Secure only over HTTPS; with `ending` the cookie gets Max-Age=0, which tells the browser
// to drop it.
std::string SessionCookie(const std::string& token, bool https, bool ending) {
  return std::string(kSessionCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict" + (https ? "; Secure" : "") +
         (ending ? "; Max-Age=0" : "");
}

// Who decided a term, as the journal says; empty when it does not say.
std::string DecidedBy(store::Database& database, int setId, int termNo) {
  store::Query query(database);
  query.SetSQL(
      "select first 1 EDITOR, ACTION, cast(ENTERED_AT as varchar(24)) as ENTERED from JOURNAL "
      "where SET_ID = ? and TERM_NO = ? order by ENTRY_ID desc");
  query.Open({std::to_string(setId), std::to_string(termNo)});
  if (query.Eof()) return {};
  // Reads as "name (action, timestamp)", the timestamp text cut to its first 19 characters, whole
  // seconds.
  return text::Cp1251ToUtf8(query.FieldByName("EDITOR").AsString()) + " (" + query.FieldByName("ACTION").AsString() +
         ", " + query.FieldByName("ENTERED").AsString().substr(0, 19) + ")";
}

}  // namespace

DeskSite::DeskSite(const std::string& databaseName, std::function<std::chrono::steady_clock::time_point()> now)
    : sessions_(now), throttle_(now) {
  OpenProducerDatabase(database_, databaseName);
  EnsureDeskTables(database_);
}

DeskReply DeskSite::Handle(const DeskRequest& request) {
  DeskReply reply;
  if (request.method == "GET" && request.path == "/desk.css") {
    reply = {200, {{"Content-Type", "text/css; charset=utf-8"}}, DeskStyleSheet()};
  } else if (request.path == "/login") {
    reply = request.method == "POST" ? LogIn(request) : Html(200, DeskPage({"Вход", "", ""}, LoginBody("", "")));
  } else if (const auto session = sessions_.Find(request.sessionCookie); !session) {
    reply = Redirect("/login");
  } else if (request.method == "POST" && !sessions_.FormTokenMatches(request.sessionCookie, Field(request.form, "form_token"))) {
    reply = Html(403, DeskPage({"Форма не принята", session->editor, session->formToken},
                               "<p>Форма устарела или открыта в другом сеансе. Откройте страницу заново.</p>"));
  } else if (request.method == "POST" && request.path == "/logout") {
    sessions_.Close(request.sessionCookie);
    reply = Redirect("/login");
    // An empty token with Max-Age=0 removes the cookie from the browser.
    reply.headers.emplace_back("Set-Cookie", SessionCookie("", request.https, true));
  } else {
    try {
      const std::lock_guard lock(database_mutex_);
      // An editor removed meanwhile (by another process on a shared database) is out at once.
      if (!EditorExists(database_, session->editor)) {
        // Ends the transaction the check ran in before the sessions are dropped.
        database_.Commit();
        sessions_.CloseEveryOneOf(session->editor);
        // Every session of the editor, this one included, is gone, so the second pass finds none
        // and answers with the redirect to /login without taking the database lock, which this
        // frame still holds.
        return Handle(request);
      }
      reply = Route(request, session->editor, session->formToken);
    } catch (const std::exception& error) {
      try {
        database_.Rollback();
      } catch (...) {
        // The first error says more.
      }
      // The engine's messages are in the database's code page, the program's own in UTF-8.
      const bool engine = dynamic_cast<const store::DatabaseError*>(&error) != nullptr;
      const std::string said = engine ? text::Cp1251ToUtf8(error.what()) : std::string(error.what());
      reply = Html(500, DeskPage({"Ошибка", session->editor, session->formToken},
                                 "<p class=\"message\">Не получилось: " + article::EscapeHtml(said) + "</p>"));
    }
  }
  // Added to every reply, redirects and error pages included; the policy lets pages load only this
  // site's stylesheet and images and post forms only to it.
  reply.headers.insert(reply.headers.end(),
                       {{"Content-Security-Policy",
                         "default-src 'none'; style-src 'self'; img-src 'self'; form-action 'self'; frame-ancestors 'none'; "
                         "base-uri 'none'"},
                        {"X-Frame-Options", "DENY"},
                        {"Referrer-Policy", "same-origin"},
                        {"X-Content-Type-Options", "nosniff"},
                        {"Cache-Control", "no-store"}});
  return reply;
}

DeskReply DeskSite::LogIn(const DeskRequest& request) {
  const std::string name = Field(request.form, "name");
  const std::string password = Field(request.form, "password");
  // The wait holds only this request's thread: other editors log in meanwhile.
  std::this_thread::sleep_for(throttle_.WaitBefore(name, request.address));
  bool matches = false;
  {
    const std::lock_guard lock(database_mutex_);
    // The lock covers only the check; Commit ends its read transaction.
    matches = EditorPasswordMatches(database_, name, password);
    database_.Commit();
  }
  if (!matches) {
    // Only a failed attempt is recorded with the throttle; the reply repeats the name typed but
    // never the password.
    throttle_.Failed(name, request.address);
    return Html(401, DeskPage({"Вход", "", ""}, LoginBody("Неверное имя или пароль.", name)));
  }
  DeskReply reply = Redirect("/");
  // The session is opened under the name as typed, the one EditorPasswordMatches accepted.
  reply.headers.emplace_back("Set-Cookie", SessionCookie(sessions_.Open(name), request.https, false));
  return reply;
}

DeskReply DeskSite::Route(const DeskRequest& request, const std::string& editor, const std::string& formToken) {
  if (request.method == "POST" && request.path == "/decide") return Decide(request, editor, formToken);
  if (request.method == "POST" && request.path == "/publish") return Publish(request, editor, formToken);
  // Any other method, or a POST to any other path, is a bad request.
  if (request.method != "GET") return BadRequest();
  if (request.path == "/") {
    InboxFilter filter;
    // Undecided terms only, unless all=1. An unreadable category gives no category filter, and the
    // text is cut to 250 bytes.
    filter.undecidedOnly = Field(request.query, "all") != "1";
    filter.category = Number(request.query, "category");
    filter.text = Field(request.query, "text").substr(0, 250);
    const std::string body = InboxBody(ReadInbox(database_, filter, kRowsShown), filter, ReadCategories(database_));
    // Each GET reads first and then commits, ending the read transaction before the reply goes
    // out.
    database_.Commit();
    return Html(200, DeskPage({"Входящие", editor, formToken}, body));
  }
  if (request.path == "/set") {
    const std::optional<int> id = Number(request.query, "id");
    if (!id) return BadRequest();
    const auto terms = ReadSetTerms(database_, *id);
    database_.Commit();
    // A set with no terms is treated as no set at all.
    if (terms.empty()) return Html(404, DeskPage({"Нет набора", editor, formToken}, "<p>Такого набора нет.</p>"));
    return Html(200, DeskPage({"Набор № " + std::to_string(*id), editor, formToken}, SetBody(*id, terms)));
  }
  if (request.path == "/term") {
    const std::optional<int> setId = Number(request.query, "set");
    const std::optional<int> termNo = Number(request.query, "no");
    if (!setId || !termNo) return BadRequest();
    return TermPage(*setId, *termNo, editor, formToken, "");
  }
  if (request.path == "/publication") {
    std::vector<JournalEntry> publishedBy;
    // Only the 500 latest journal entries are searched, so publications older than those are not
    // listed among them.
    for (const JournalEntry& entry : JournalEntries(database_, 500))
      if (entry.action == "published") publishedBy.push_back(entry);
    const std::string body = PublicationBody(ReadUnpublished(database_), ReadPublications(database_, kRowsShown),
                                             publishedBy, formToken, "");
    database_.Commit();
    return Html(200, DeskPage({"Публикация", editor, formToken}, body));
  }
  if (request.path == "/journal") {
    const std::string body = JournalBody(JournalEntries(database_, kRowsShown));
    database_.Commit();
    return Html(200, DeskPage({"Журнал", editor, formToken}, body));
  }
  return Html(404, DeskPage({"Нет страницы", editor, formToken}, "<p>Такой страницы нет.</p>"));
}

DeskReply DeskSite::TermPage(int setId, int termNo, const std::string& editor, const std::string& formToken,
                             const std::string& message) {
  const auto term = ReadReceivedTerm(database_, setId, termNo);
  const auto categories = ReadCategories(database_);
  database_.Commit();
  if (!term) return Html(404, DeskPage({"Нет термина", editor, formToken}, "<p>Такого термина нет.</p>"));
  return Html(200, DeskPage({term->proposed.headword, editor, formToken}, TermBody(*term, categories, formToken, message)));
}

DeskReply DeskSite::Decide(const DeskRequest& request, const std::string& editor, const std::string& formToken) {
  const std::optional<int> setId = Number(request.form, "set");
  const std::optional<int> termNo = Number(request.form, "no");
  const std::string action = Field(request.form, "action");
  // A missing set or term number, or any action but the three, is refused before the database is
  // touched.
  if (!setId || !termNo || (action != "accept" && action != "reject" && action != "correct")) return BadRequest();
  const std::string note = Field(request.form, "note");
  std::optional<CorrectedTerm> correction;
  if (action == "correct") {
    // The corrected texts are converted to CP1251 first, so the limits below count stored bytes,
    // one per character.
    correction = CorrectedTerm{text::Utf8ToCp1251(Field(request.form, "headword")), text::Utf8ToCp1251(Field(request.form, "origin")),
                               text::Utf8ToCp1251(Field(request.form, "description"))};
    // A refused correction shows the term page again with the message; nothing has been written.
    if (correction->title.empty() || correction->title.size() > 250 || correction->etiology.size() > 2000)
      return TermPage(*setId, *termNo, editor, formToken,
                      "Термин нужен, не длиннее 250 знаков; происхождение не длиннее 2000. Ничего не изменено.");
  }
  const std::string journalAction = action == "accept" ? "accepted" : action == "reject" ? "rejected" : "corrected";
  try {
    std::optional<int> published;
    // The callback that writes the journal entry, handed to AcceptTerm and RejectChanges so that
    // they decide when it runs.
    const auto record = [&] {
      AddJournalEntry(database_, {"", editor, journalAction, setId, termNo, published, note});
    };
    if (action == "reject") {
      RejectChanges(database_, *setId, {*termNo}, record);
    } else {
      // The key is known only once accepted: the entry names the reader's set and term, the
      // article's key is looked up after.
      AcceptTerm(database_, *setId, *termNo, Number(request.form, "category"), correction, platform::Now(), record);
    }
  } catch (const DecisionError& error) {
    // A DecisionError gives no 500 page: the journal is asked who decided the term, and a name
    // found turns the message into "already decided".
    const std::string by = DecidedBy(database_, *setId, *termNo);
    database_.Commit();
    std::string message = by.empty() ? std::string("Решение не принято: ") + error.what()
                                     : "Этот термин уже решён: " + by + ". Ваше решение не записано.";
    // A refused correction is shown back in full, so the typed text is not lost.
    if (correction)
      message += " Ваш исправленный текст: " + text::Cp1251ToUtf8(correction->title) + " (" +
                 text::Cp1251ToUtf8(correction->etiology) + ") " + text::Cp1251ToUtf8(correction->description);
    return TermPage(*setId, *termNo, editor, formToken, message);
  }
  // Decide itself makes no commit; TermPage reads the term again and commits before its page is
  // built.
  return TermPage(*setId, *termNo, editor, formToken, action == "reject" ? "Отклонено." : "Принято и опубликовано.");
}

DeskReply DeskSite::Publish(const DeskRequest& request, const std::string& editor, const std::string& formToken) {
  const PublishedCount count = PublishUnpublished(database_, platform::Now());
  // The note is joined to the counts with "; ": the note "weekly" with 3 categories and 12
  // articles gives "weekly; категорий 3, статей 12", and an empty note gives just the counts.
  AddJournalEntry(database_, {"", editor, "published", std::nullopt, std::nullopt, std::nullopt,
                              Field(request.form, "note") + (Field(request.form, "note").empty() ? "" : "; ") +
                                  "категорий " + std::to_string(count.categories) + ", статей " + std::to_string(count.terms)});
  // One commit takes the publication and its journal entry together; a failure before it is rolled
  // back by Handle.
  database_.Commit();
  std::vector<JournalEntry> publishedBy;
  for (const JournalEntry& entry : JournalEntries(database_, 500))
    if (entry.action == "published") publishedBy.push_back(entry);
  const std::string body = PublicationBody(ReadUnpublished(database_), ReadPublications(database_, kRowsShown), publishedBy,
                                           formToken, "Опубликовано: категорий " + std::to_string(count.categories) +
                                                          ", статей " + std::to_string(count.terms) + ".");
  database_.Commit();
  return Html(200, DeskPage({"Публикация", editor, formToken}, body));
}

}  // namespace producer::desk
