#include <gtest/gtest.h>

#include "dllkit/PluginLibrary.h"
#include "expected/TraceLines.h"
#include "winshared/TraceCapture.h"

namespace wordpluck::dllkit {
TEST(Smoke, LoadsAndTraces) {
  PluginLibrary& plugin = PluginLibrary::Get();
  ASSERT_NE(plugin.module, nullptr);
  testing::TraceCapture capture;
  plugin.OnEvents(nullptr, 0x40000, 0);
  EXPECT_EQ(capture.Text(), testing::DocumentChangeLine());
}
}  // namespace wordpluck::dllkit
