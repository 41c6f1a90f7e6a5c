// The desk's pages and their guards, on a real producer database: requests handed to the desk as
// its listener hands them, and, for the login's wait, over real connections to its listener.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>

#include "producer/ChangeSets.h"
#include "producer/ProducerDatabase.h"
#include "producer/desk/DeskListener.h"
#include "producer/desk/DeskSite.h"
#include "producer/desk/EditorCommand.h"
#include "producer/desk/Editors.h"
#include "store/Database.h"
#include "tests/producer/RawClient.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using producer::desk::DeskReply;
using producer::desk::DeskRequest;

// Returns the first header with exactly this name, or an empty string when there is none.
std::string Header(const DeskReply& reply, const std::string& name) {
  for (const auto& [key, value] : reply.headers)
    if (key == name) return value;
  return {};
}

class DeskSiteTest : public ::testing::Test {
 protected:
  // Adds two editors through the editor command, each with the password formed from the name plus
  // "-пароль", in a scope that closes this connection before the site opens the file.
  void SetUp() override {
    {
      store::Database database;
      producer::OpenProducerDatabase(database, File());
      for (const char* name : {"анна", "борис"}) {
        std::istringstream in(std::string(name) + "-пароль\n");
        std::ostringstream out, err;
        producer::desk::RunEditorCommand(database, {"add", name}, in, false, out, err);
      }
    }
    // The site's clock reads now_, so tests move time by adding to now_.
    site_ = std::make_unique<producer::desk::DeskSite>(File(), [this] { return now_; });
  }
  std::string File() const { return (dir_.path() / "P.FDB").string(); }

  DeskReply Get(const std::string& path, const std::string& cookie = "") {
    // The last field marks a request arriving through an https front; it is false here and true in
    // the first test.
    return site_->Handle({"GET", path, {}, {}, cookie, "192.0.2.1", false});
  }
  DeskReply Post(const std::string& path, std::map<std::string, std::string> form, const std::string& cookie = "") {
    return site_->Handle({"POST", path, {}, std::move(form), cookie, "192.0.2.1", false});
  }
  // Logs in; returns the session's cookie value.
  std::string LogIn(const std::string& name) {
    const DeskReply reply = Post("/login", {{"name", name}, {"password", name + "-пароль"}});
    EXPECT_EQ(reply.status, 303);
    const std::string cookie = Header(reply, "Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
    // The token runs from after the first '=' to the first ';' of Set-Cookie.
    const auto start = cookie.find('=') + 1;
    return cookie.substr(start, cookie.find(';') - start);
  }
  // Dereferences Find without a check, so callers must pass the cookie of a live session.
  std::string FormToken(const std::string& cookie) { return site_->Sessions().Find(cookie)->formToken; }

  testing_support::TempDir dir_;
  std::chrono::steady_clock::time_point now_{};
  std::unique_ptr<producer::desk::DeskSite> site_;
};

TEST_F(DeskSiteTest, EveryPageWantsASessionAndEveryReplyCarriesTheHeadersThatKeepItsOwn) {
  // Without a session, every page (including one with a query string) redirects to the login.
  for (const char* path : {"/", "/journal", "/publication", "/term?set=1&no=1"}) {
    const DeskReply reply = Get(path);
    EXPECT_EQ(reply.status, 303) << path;
    EXPECT_EQ(Header(reply, "Location"), "/login") << path;
  }
  const DeskReply login = Get("/login");
  EXPECT_EQ(login.status, 200);
  // The page's policy allows nothing by default and no inline code.
  EXPECT_NE(Header(login, "Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(Header(login, "Content-Security-Policy").find("unsafe-inline"), std::string::npos);
  EXPECT_EQ(Header(login, "X-Frame-Options"), "DENY");
  EXPECT_EQ(Header(login, "Referrer-Policy"), "same-origin");

  const std::string cookie = LogIn("анна");
  EXPECT_EQ(Get("/", cookie).status, 200);
  // A token with one extra character is unknown, so the request is redirected.
  EXPECT_EQ(Get("/", cookie + "0").status, 303) << "another token";
  // Marked as arriving through an https front, the login sets the cookie with Secure.
  const DeskReply viaFront = site_->Handle({"POST", "/login", {}, {{"name", "анна"}, {"password", "анна-пароль"}}, "", "192.0.2.1", true});
  EXPECT_NE(Header(viaFront, "Set-Cookie").find("; Secure"), std::string::npos) << "behind an https front";
}

TEST_F(DeskSiteTest, AFormWithoutItsTokenOrWithAnotherSessionsIsRefused) {
  const std::string anna = LogIn("анна");
  const std::string boris = LogIn("борис");
  const std::map<std::string, std::string> publish{{"note", "x"}};
  // A form post without form_token is refused with 403.
  EXPECT_EQ(Post("/publish", publish, anna).status, 403) << "no token";
  auto withBoris = publish;
  withBoris["form_token"] = FormToken(boris);
  EXPECT_EQ(Post("/publish", withBoris, anna).status, 403) << "another session's token";
  auto withOwn = publish;
  withOwn["form_token"] = FormToken(anna);
  EXPECT_EQ(Post("/publish", withOwn, anna).status, 200);
  // Logging out also needs the session's own form token.
  EXPECT_EQ(Post("/logout", {{"form_token", FormToken(boris)}}, boris).status, 303);
  EXPECT_EQ(Get("/", boris).status, 303) << "logging out ends the session on the server";
}

TEST_F(DeskSiteTest, ASessionIdleForThirtyMinutesSendsToTheLogin) {
  const std::string cookie = LogIn("анна");
  now_ += 29min;
  EXPECT_EQ(Get("/", cookie).status, 200);
  // After a 29-minute request refreshed it, a further 30 idle minutes end the session.
  now_ += 30min;
  EXPECT_EQ(Get("/", cookie).status, 303);
}

TEST_F(DeskSiteTest, AnEditorRemovedMeanwhileIsOutAtTheNextRequest) {
  const std::string cookie = LogIn("анна");
  ASSERT_EQ(Get("/", cookie).status, 200);
  {
    store::Database other;
    other.Open(File());
    // The editor is removed through a separate connection; at her next request the site redirects
    // her and drops her session from its table.
    producer::desk::RemoveEditor(other, "анна");
  }
  EXPECT_EQ(Get("/", cookie).status, 303);
  EXPECT_FALSE(site_->Sessions().Find(cookie));
}

TEST_F(DeskSiteTest, TheSecondEditorDecidingATermIsToldWhoDecidedItAndNothingIsLost) {
  {
    store::Database database;
    database.Open(File());
    // Stores one change set with a new term, which the decide form's set and no fields then
    // address.
    producer::StoreChangeSet(database, "192.0.2.9", 0, {{std::nullopt, "Tnew", "", "text"}});
  }
  const std::string anna = LogIn("анна");
  const std::string boris = LogIn("борис");
  const auto decide = [&](const std::string& cookie, const char* action) {
    return Post("/decide", {{"form_token", FormToken(cookie)}, {"set", "1"}, {"no", "1"}, {"action", action},
                            {"headword", "Tfixed"}, {"description", "fixed"}, {"note", ""}},
                cookie);
  };
  EXPECT_NE(decide(anna, "reject").body.find("Отклонено."), std::string::npos);
  const DeskReply late = decide(boris, "correct");
  // The later decision is not applied: the page says who decided first and how, and shows the
  // second editor's headword back to him.
  EXPECT_NE(late.body.find("уже решён: анна (rejected"), std::string::npos) << late.body;
  EXPECT_NE(late.body.find("Tfixed"), std::string::npos) << "the second editor's text is shown back";
}

TEST_F(DeskSiteTest, TheSixthWrongPasswordWaitsForItsNameWhileAnotherEditorLogsIn) {
  producer::ServerOptions bounds;
  producer::desk::DeskListenerOptions options;
  // Port 0 lets the listener take a free port, which Start returns.
  options.port = 0;
  producer::desk::DeskListener listener(*site_, options, bounds);
  const int port = listener.Start();
  // Each login is a raw HTTP/1.1 form post from a chosen local address, read until the server
  // closes the connection, for at most 30 s.
  const auto login = [port](const std::string& name, const std::string& password, const char* from) {
    producer_testing::RawClient client(port, from);
    const std::string body = "name=" + name + "&password=" + password;
    client.Send("POST /login HTTP/1.1\r\nHost: desk\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    return client.ReadAll(30s);
  };
  // Five wrong passwords from one address are answered with 401 at once.
  for (int i = 0; i < 5; ++i) EXPECT_NE(login("anna", "wrong", "127.0.0.2").find("401"), std::string::npos);
  const auto started = std::chrono::steady_clock::now();
  // The sixth try for the same name, from another address, runs on its own thread because it is
  // expected to be held for two seconds.
  auto sixth = std::async(std::launch::async, [&] { return login("anna", "wrong", "127.0.0.3"); });
  // Gives the sixth try a head start, so it is already held when the other editor logs in.
  std::this_thread::sleep_for(100ms);
  const auto otherStarted = std::chrono::steady_clock::now();
  // The other editor's name and password are sent percent-encoded in UTF-8, from a third address.
  const std::string other = login("%D0%B1%D0%BE%D1%80%D0%B8%D1%81", "%D0%B1%D0%BE%D1%80%D0%B8%D1%81-%D0%BF%D0%B0%D1%80%D0%BE%D0%BB%D1%8C", "127.0.0.4");
  const auto otherTook = std::chrono::steady_clock::now() - otherStarted;
  EXPECT_NE(other.find("303 See Other"), std::string::npos) << other;
  EXPECT_NE(sixth.get().find("401"), std::string::npos);
  // Measured from before the sixth try started, so it includes the 100 ms head start.
  const auto sixthTook = std::chrono::steady_clock::now() - started;
  EXPECT_GE(sixthTook, 2s) << "the sixth try for the name waits";
  // One Argon2id hash (about 0.1 s on a quiet machine): the other editor does not wait behind the
  // held try. Bounded loosely, since the machine may be busy.
  EXPECT_LT(otherTook, 1500ms) << std::chrono::duration_cast<std::chrono::milliseconds>(otherTook).count() << " ms";
  // Prints both times for inspection only; nothing is checked here.
  std::cout << "the other editor's login took "
            << std::chrono::duration_cast<std::chrono::milliseconds>(otherTook).count() << " ms, the held one "
            << std::chrono::duration_cast<std::chrono::milliseconds>(sixthTook).count() << " ms\n";
}

}  // namespace
