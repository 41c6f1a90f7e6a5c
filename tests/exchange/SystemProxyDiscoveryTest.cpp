#include "exchange/SystemProxyDiscovery.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "tests/support/ScopedEnvironment.h"

namespace {


struct AddressCase {
  const char* address;
  const char* list;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << '"' << c.address << '"'; }

class ProxyListFromAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ProxyListFromAddressTest, KeepsHostAndPortOnly) {
  EXPECT_EQ(exchange::ProxyListFromAddress(GetParam().address), GetParam().list);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ProxyListFromAddressTest,
    ::testing::Values(AddressCase{"", ""}, AddressCase{"   ", ""},
                      AddressCase{"http://proxy.example:3128/", "proxy.example:3128"},
                      AddressCase{"http://proxy.example:3128", "proxy.example:3128"},
                      AddressCase{"proxy.example:3128", "proxy.example:3128"},
                      AddressCase{"HTTPS://proxy.example:3128/", "proxy.example:3128"},
                      AddressCase{"http://user:secret@proxy.example:3128/", "proxy.example:3128"},
                      AddressCase{"http://user@proxy.example:3128", "proxy.example:3128"},
                      AddressCase{"http://us@er:se@cret@proxy.example:3128/", "proxy.example:3128"},
                      AddressCase{"http://proxy.example:3128/some/path?x=1", "proxy.example:3128"},
                      AddressCase{"http://proxy.example:3128?x=1", "proxy.example:3128"},
                      AddressCase{"http://proxy.example:3128#top", "proxy.example:3128"},
                      AddressCase{" http://proxy.example:3128/\n", "proxy.example:3128"},
                      AddressCase{"http://proxy.example/", "proxy.example"},
                      AddressCase{"10.0.0.1:8080", "10.0.0.1:8080"}));

// Both variables are replaced for each test, so the machine's own proxy never leaks in.
class SystemProxyTest : public ::testing::Test {
 protected:
  void Use(std::optional<std::string> lower, std::optional<std::string> upper) {
    environment_.Set("http_proxy", lower);
    environment_.Set("HTTP_PROXY", upper);
  }
  testing_support::ScopedEnvironment environment_;
};

TEST_F(SystemProxyTest, TheLowerCaseVariableComesFirstThenTheUpperCaseOne) {
  struct Case {
    std::optional<std::string> lower, upper;
    const char* list;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, ""},
      {"http://low.example:3128/", std::nullopt, "low.example:3128"},
      {std::nullopt, "http://up.example:8080/", "up.example:8080"},
      {"http://low.example:3128/", "http://up.example:8080/", "low.example:3128"},
      {"", "http://up.example:8080/", "up.example:8080"},
      {"  ", "http://up.example:8080/", "up.example:8080"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    Use(c.lower, c.upper);
    EXPECT_EQ(exchange::QuerySystemProxy(), c.list)
        << "http_proxy=" << c.lower.value_or("(unset)") << " HTTP_PROXY=" << c.upper.value_or("(unset)");
  }
}

TEST_F(SystemProxyTest, GetProtocolProxyAppliesTheSelectionRulesToTheEnvironment) {
  struct Case {
    std::optional<std::string> address;
    const char* server;
    int port;
  };
  const Case cases[] = {
      {std::nullopt, "", 0},
      {"http://user:secret@proxy.example:3128/", "proxy.example", 3128},
      {"http://proxy.example/", "", 0},
      {"http://proxy.example:web/", "proxy.example", 0},
      {"http=web:3128;https=secure:443", "web", 3128},
  };
  for (const Case& c : cases) {
    Use(c.address, std::nullopt);
    std::string server = "stale";
    int port = -1;
    exchange::GetProtocolProxy("http", server, port);
    EXPECT_EQ(server, c.server) << c.address.value_or("(unset)");
    EXPECT_EQ(port, c.port) << c.address.value_or("(unset)");
  }
}

}  // namespace
