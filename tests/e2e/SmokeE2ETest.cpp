#include <gtest/gtest.h>

#include "common/TraceLines.h"
#include "kit/PluginLibrary.h"
#include "winkit/TraceCapture.h"

namespace wordpluck::e2e {
TEST(Smoke, LoadsAndTraces) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.module, nullptr);
  testing::TraceCapture capture;
  plugin.OnEvents(nullptr, 0x40000, 0);
  EXPECT_EQ(capture.Text(), testing::DocumentChangeLine());
}
}  // namespace wordpluck::e2e
