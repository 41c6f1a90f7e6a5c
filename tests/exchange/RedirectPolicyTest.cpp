// Which redirects the client follows, decided from the two addresses and the status alone.
#include "exchange/RedirectPolicy.h"

#include <gtest/gtest.h>

namespace {

using exchange::JudgeRedirect;
using exchange::RedirectVerdict;

// Only to the address's own origin (host and port), or to its https form: the default port then
// moves from 80 to 443, an explicit one stays.
TEST(RedirectPolicy, FollowsToTheSameOriginAndFromHttpToHttpsOnly) {
  // Mixed-case host with an explicit port 8080, so the cases check that host comparison ignores
  // case and that the port must match.
  const char* from = "http://Producer.example:8080/includes/dictupdgz.php?date=x";
  // Each case: source address, Location, status, whether the request carries an upload body, how
  // many redirects were followed already, and the verdict expected.
  const struct {
    const char* from;
    const char* to;
    long status;
    bool upload;
    int followed;
    RedirectVerdict verdict;
  } cases[] = {
      {from, "http://producer.example:8080/new", 301, false, 0, RedirectVerdict::Follow},
      {from, "https://PRODUCER.example:8080/new", 302, false, 2, RedirectVerdict::Follow},
      {from, "https://producer.example:8080/new", 303, false, 3, RedirectVerdict::TooMany},
      {from, "http://producer.example/new", 301, false, 0, RedirectVerdict::OtherHost},
      {from, "https://producer.example/new", 301, false, 0, RedirectVerdict::OtherHost},
      {from, "http://producer.example:8081/new", 307, false, 0, RedirectVerdict::OtherHost},
      {"http://producer.example/a", "https://producer.example/a", 301, false, 0, RedirectVerdict::Follow},
      {"http://producer.example/a", "https://producer.example:443/a", 301, false, 0, RedirectVerdict::Follow},
      {"http://producer.example:80/a", "http://producer.example/b", 301, false, 0, RedirectVerdict::Follow},
      {"http://producer.example/a", "http://producer.example:8080/a", 301, false, 0, RedirectVerdict::OtherHost},
      {"http://producer.example/a", "https://producer.example:8443/a", 301, false, 0, RedirectVerdict::OtherHost},
      {"https://producer.example/a", "https://producer.example:8443/a", 301, false, 0, RedirectVerdict::OtherHost},
      {from, "http://www.producer.example/new", 301, false, 0, RedirectVerdict::OtherHost},
      {from, "http://producer.example.evil/new", 307, false, 0, RedirectVerdict::OtherHost},
      {from, "ftp://producer.example/new", 308, false, 0, RedirectVerdict::OtherHost},
      {from, "", 302, false, 0, RedirectVerdict::NoLocation},
      {"https://producer.example/a", "http://producer.example/a", 301, false, 0, RedirectVerdict::BackToHttp},
      {"https://producer.example/a", "https://producer.example/b", 308, true, 0, RedirectVerdict::Follow},
      {from, "http://producer.example:8080/b", 307, true, 1, RedirectVerdict::Follow},
      {from, "http://producer.example:8080/b", 301, true, 0, RedirectVerdict::UploadWouldBeLost},
      {from, "http://producer.example:8080/b", 302, true, 0, RedirectVerdict::UploadWouldBeLost},
      {from, "http://producer.example:8080/b", 303, true, 0, RedirectVerdict::UploadWouldBeLost},
      {from, "http://producer.example:8080/b", 300, false, 0, RedirectVerdict::NotARedirect},
      {from, "http://producer.example:8080/b", 304, false, 0, RedirectVerdict::NotARedirect},
      {from, "http://producer.example:8080/b", 305, true, 0, RedirectVerdict::NotARedirect},
  };
  // Follow at 2 followed but TooMany at 3. An upload survives 307 and 308 but not 301, 302 or 303.
  // An https-to-http step is BackToHttp. An empty Location is NoLocation. 300, 304 and 305 are not
  // redirects at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " " + std::to_string(c.status));
    // JudgeRedirect works from the two strings, the status and the counts alone, with no request
    // made.
    EXPECT_EQ(JudgeRedirect(c.from, c.to, c.status, c.upload, c.followed), c.verdict);
  }
}

// A Location starting with a slash replaces path and query; a bare name replaces only the last
// path segment; a full address is kept; an empty one stays empty.
TEST(RedirectPolicy, ALocationIsReadAgainstTheAddressAsked) {
  const char* base = "http://producer.example/includes/dictadd.php?x=1";
  EXPECT_EQ(exchange::RedirectTarget(base, "/new/dictadd.php"), "http://producer.example/new/dictadd.php");
  EXPECT_EQ(exchange::RedirectTarget(base, "other.php"), "http://producer.example/includes/other.php");
  EXPECT_EQ(exchange::RedirectTarget(base, "https://producer.example/a"), "https://producer.example/a");
  // The empty result matches the empty Location that JudgeRedirect reports as NoLocation.
  EXPECT_EQ(exchange::RedirectTarget(base, ""), "");
}

}  // namespace
