// The day quotas' shares, day by day, without a server.
#include "producer/UploadQuota.h"

#include <gtest/gtest.h>

namespace {

// Only a client that had a set taken becomes known the next day: refused made-up addresses do not.
TEST(UploadQuotaTest, OnlyClientsWhoseSetsWereTakenAreKnownTheNextDay) {
  producer::UploadQuota quota({.setsPerClient = 1, .sets = 16, .bytesPerClient = 1000, .bytes = 16000});
  EXPECT_EQ(quota.Take("10.0.0.1", 1, 10), "");
  EXPECT_EQ(quota.Take("10.0.0.2", 1, 10), "");
  EXPECT_NE(quota.Take("10.0.0.3", 1, 10), "") << "the network's share of new addresses (2) is used";
  EXPECT_EQ(quota.Take("10.0.0.4", 2, 10), "");
  EXPECT_EQ(quota.Take("10.0.0.5", 2, 10), "");
  EXPECT_NE(quota.Take("10.0.0.3", 2, 10), "") << "refused yesterday: still new";
  EXPECT_EQ(quota.Take("10.0.0.1", 2, 10), "") << "taken yesterday: known";
}

}  // namespace
