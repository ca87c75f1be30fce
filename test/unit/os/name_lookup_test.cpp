#include "os/name_lookup.h"

#include <gtest/gtest.h>

namespace corvane::os {
namespace {

const std::vector<IpAddress> kLoopback{
    Ipv4Address{{127, 0, 0, 1}}, Ipv6Address{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}};

// A bare system may have no hosts file, and a resolver could send these names elsewhere.
TEST(SystemLookup, AnswersLocalhostNamesWithLoopbackWithoutAsking) {
  for (const char* name :
       {"localhost", "LocalHost", "localhost.", "app.localhost", "a.b.LOCALHOST."}) {
    const auto found = system_lookup(name);
    ASSERT_TRUE(found) << name << ": " << found.error();
    EXPECT_EQ(*found, kLoopback) << name;
  }
}

TEST(SystemLookup, LeavesNamesThatOnlyResembleLocalhostToTheResolver) {
  // The reserved top-level domain never resolves, so each name reaches the resolver and fails.
  for (const char* name : {"notlocalhost.invalid", "localhost.invalid", "xlocalhost.invalid"}) {
    EXPECT_FALSE(system_lookup(name)) << name;
  }
}

}  // namespace
}  // namespace corvane::os
