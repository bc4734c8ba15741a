/*
 * Constructing the plug-in over the fake platform must already have selected the locale.
 */
#include <gtest/gtest.h>

#include "fake/FakePlatform.h"
#include "plugin/PluginMain.h"

namespace wordpluck::testing {
TEST(Smoke, Constructs) {
  FakePlatform platform;
  PluginMain app(platform);
  EXPECT_TRUE(platform.localeSelected);
}
}  // namespace wordpluck::testing
