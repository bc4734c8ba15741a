#include "dllkit/DocumentFixture.h"

#include "dllkit/KeyState.h"
#include "host/HostMessages.h"

namespace wordpluck::dllkit {

const SelectedWord& HelloOnLine2() {
  static const SelectedWord word{{L"", L"", L"abcdhello world hello"}, {{4, 2}, {9, 2}}};
  return word;
}

const SelectedWord& CounterOnLine1() {
  static const SelectedWord word{{L"", L"int counter = 0;"}, {{4, 1}, {11, 1}}};
  return word;
}

void ForgetLastWord(HWND editor, EntryPoints::OnEventsFn onEvents) {
  keys::ReleaseAll();
  DiscardQueuedMessages();
  onEvents(editor, host::kEventOtherDocumentActive, 0);
}

DocumentFixture::DocumentFixture() : plugin_(PluginLibrary::Get()) {}

DocumentFixture::DocumentFixture(const wchar_t* copyName)
    : copyFolder_(std::make_unique<testing::TempFolder>()),
      copy_(std::make_unique<LoadedPlugin>(CopyOfTheDll(*copyFolder_, copyName))),
      plugin_(*copy_) {}

void DocumentFixture::SetUp() {
  if (copy_ != nullptr) {
    ASSERT_TRUE(copy_->loaded()) << "the test's copy of the DLL did not load";
  }
  ASSERT_NE(plugin_.OnEvents, nullptr);
  ASSERT_NE(editor_.hwnd(), nullptr);
  keys::ReleaseAll();
  DiscardQueuedMessages();
}

void DocumentFixture::TearDown() {
  keys::ReleaseAll();
  DiscardQueuedMessages();
}

void DocumentFixture::Begin(const SelectedWord& word, const std::wstring& path) {
  ForgetLastWord(editor_.hwnd(), plugin_.OnEvents);
  editor_.model = testing::EditorModel{};
  word.SelectIn(editor_.model);
  editor_.model.path = path;
  trace_.Clear();
}

HMODULE DocumentFixture::module() const {
  return copy_ != nullptr ? copy_->module() : PluginLibrary::Get().module;
}

void DocumentFixture::UnloadCopy() {
  ASSERT_NE(copy_, nullptr) << "the DLL beside the program stays loaded";
  copy_->Unload();
}

}  // namespace wordpluck::dllkit
