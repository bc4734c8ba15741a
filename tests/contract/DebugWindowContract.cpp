// The seam's contract, held alike against the fake and the system. The debug window: what the plug-in's own
// window of traces relies on.
#include <string>

#include "contract/SeamContract.h"

namespace wordpluck::testing {

WORDPLUCK_CONTRACT_NAME(DebugWindowContract)

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// A debug window for the length of a scope.
class DebugWindowOf {
 public:
  explicit DebugWindowOf(PlatformUnderTest& under)
      : windows_(under.platform()), window_(windows_.CreateDebugWindow(L"Wordpluck DebugWindow")) {}
  ~DebugWindowOf() {
    if (window_ != WindowHandle::None) windows_.DestroyDebugWindow(window_);
  }
  WindowHandle get() const { return window_; }

 private:
  DebugWindowService& windows_;
  WindowHandle window_;
};

TEST_P(DebugWindowContract, MadeHiddenWithItsTitleAndShownAndHiddenOnRequest) {
  DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  EXPECT_EQ(Narrow(under().DebugWindowTitle(window.get())), "Wordpluck DebugWindow");
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "");
  EXPECT_FALSE(platform().IsDebugWindowShown(window.get())) << "made hidden";

  platform().ShowDebugWindow(window.get());
  EXPECT_TRUE(platform().IsDebugWindowShown(window.get()));
  platform().ShowDebugWindow(window.get());
  EXPECT_TRUE(platform().IsDebugWindowShown(window.get())) << "shown twice is shown";
  platform().HideDebugWindow(window.get());
  EXPECT_FALSE(platform().IsDebugWindowShown(window.get()));
}

// The text grows at its end, past the 30,000 characters an edit control holds by default, and loses
// its leading characters on request; a removal of more than there is empties it and says so.
TEST_P(DebugWindowContract, TextGrowsAtTheEndAndLosesItsBeginningOnRequest) {
  DebugWindowOf window(under());
  ASSERT_NE(window.get(), WindowHandle::None);
  platform().ShowDebugWindow(window.get());

  EXPECT_TRUE(platform().AppendDebugText(window.get(), L"first\r\n"));
  EXPECT_TRUE(platform().AppendDebugText(window.get(), L"sel(0x01)"));
  EXPECT_TRUE(platform().AppendDebugText(window.get(), L"[7:0]\r\n"));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "first\r\nsel(0x01)[7:0]\r\n");

  EXPECT_TRUE(platform().RemoveLeadingDebugText(window.get(), 7));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "sel(0x01)[7:0]\r\n");

  const std::wstring line(99, L'x');
  std::wstring many;
  for (int i = 0; i < 400; ++i) many += line + L"\r\n";
  EXPECT_TRUE(platform().AppendDebugText(window.get(), many.c_str()));
  EXPECT_EQ(under().DebugWindowText(window.get()).size(), 16 + many.size());

  EXPECT_FALSE(platform().RemoveLeadingDebugText(window.get(), 16 + many.size() + 5));
  EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "");
}

// Every way the user closes the window only hides it, with its text; it shows again on request.
TEST_P(DebugWindowContract, ClosingOnlyHidesTheWindowWithItsText) {
  for (const auto how : {PlatformUnderTest::Close::Message, PlatformUnderTest::Close::SystemCommand}) {
    SCOPED_TRACE(how == PlatformUnderTest::Close::Message ? "WM_CLOSE" : "SC_CLOSE");
    DebugWindowOf window(under());
    ASSERT_NE(window.get(), WindowHandle::None);
    platform().ShowDebugWindow(window.get());
    ASSERT_TRUE(platform().AppendDebugText(window.get(), L"kept\r\n"));

    under().CloseDebugWindow(window.get(), how);

    EXPECT_TRUE(under().DebugWindowExists(window.get()));
    EXPECT_FALSE(platform().IsDebugWindowShown(window.get()));
    EXPECT_EQ(Narrow(under().DebugWindowText(window.get())), "kept\r\n");
    platform().ShowDebugWindow(window.get());
    EXPECT_TRUE(platform().IsDebugWindowShown(window.get()));
  }
}

TEST_P(DebugWindowContract, DestroyedWindowIsGoneAndAnotherCanBeMade) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    const WindowHandle window = platform().CreateDebugWindow(L"Wordpluck DebugWindow");
    ASSERT_NE(window, WindowHandle::None);
    if (shown) platform().ShowDebugWindow(window);
    platform().DestroyDebugWindow(window);
    EXPECT_FALSE(under().DebugWindowExists(window));
  }
}

}  // namespace

}  // namespace wordpluck::testing
