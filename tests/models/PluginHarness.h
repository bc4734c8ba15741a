// The plug-in's application object on the fake platform, with the editor holding a line whose word the
// unit tests double-click, and the few gestures they script: a double-click, key presses, the events.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "expected/SettingsCatalogue.h"
#include "host/HostMessages.h"
#include "host/HostWindow.h"
#include "models/FakePlatform.h"
#include "plugin/PluginMain.h"

namespace wordpluck::testing {
inline namespace models {

constexpr int kLeftButton = 0x01;
constexpr int kControlKey = 0x11;
constexpr int kAltKey = 0x12;

struct PluginHarness {
  // Line 2 holds "words" at [4, 9) and again at [14, 19); the first one is selected.
  PluginHarness() {
    platform.strings = {{3, L"Uninstall Wordpluck?"}, {4, L"Wordpluck"}, {5, L"Ver 1.000 by Quistrel"}};
    platform.editor.lines = {L"", L"", L"two words and words again"};
    platform.editor.SelectWord(2, 4, 9);
  }

  void Events(std::uint32_t events, std::intptr_t value = 0) {
    app.OnEvents(FakePlatform::kHostWindow, events, value);
  }

  // Button down on the selection, up at the nth selection-state query, before the host answers it.
  void DoubleClickReleasingAt(int nth) {
    platform.Press(kLeftButton);
    platform.editor.At(host::kGetSelectionType, nth, [this] { platform.Release(kLeftButton); });
    Events(host::kEventSelectionChanged);
  }

  // Button down on the selection, up while the tracker's first pass pumps the queue.
  void DoubleClick() {
    platform.Press(kLeftButton);
    platform.Post([this] { platform.Release(kLeftButton); });
    Events(host::kEventSelectionChanged);
  }

  // Presses and releases a key, flipping its toggle bit.
  void Tap(int virtualKey) {
    platform.Press(virtualKey);
    platform.Release(virtualKey);
  }

  int Sent(std::uint32_t message) const { return platform.editor.Count(message); }
  // What the first such message carried in.
  std::string DetailOf(std::uint32_t message) const {
    for (const auto& row : platform.editor.log())
      if (row.message == message) return row.detail;
    return "(not sent)";
  }
  int Calls(SeamCall call) const { return platform.Count(call); }
  std::wstring LastWord() const { return app.searchState().LastWord; }

  // The plug-in's flag of the setting the catalogue names key, and all of them by key.
  std::uint8_t& Flag(const std::string& key) { return FlagOf(app.settings(), key); }
  SettingFlags CurrentFlags() const {
    SettingFlags flags;
    for (const SettingEntry& entry : kSettingsCatalogue) flags[entry.key] = FlagOf(app.settings(), entry.key);
    return flags;
  }
  void SetFlags(const SettingFlags& flags) {
    for (const auto& [key, value] : flags) Flag(key) = static_cast<std::uint8_t>(value);
  }

  static std::uint8_t& FlagOf(Settings& settings, const std::string& key) {
    return settings.flag(RowOf(key).id);
  }
  static std::uint8_t FlagOf(const Settings& settings, const std::string& key) {
    return settings.flag(RowOf(key).id);
  }
  // The plug-in's row whose value name is key.
  static const SettingRow& RowOf(const std::string& key) {
    const std::wstring wide = WideKey(key);
    for (const SettingRow& row : kSettingRows)
      if (wide == row.key) return row;
    ADD_FAILURE() << "the plug-in has no setting " << key;
    return kSettingRows[0];
  }

  FakePlatform platform;
  PluginMain app{platform};
  const host::HostWindow hostWindow{platform, FakePlatform::kHostWindow};
};

}  // namespace models
}  // namespace wordpluck::testing
