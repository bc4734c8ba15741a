// The one decision of what the user's keys ask for: the command with F3 or without it, a double-click
// with the find-in-files modifier, with the other modifier or with neither, by "Ctrl or Alt". It reads
// no key but the one it still needs, and only the bits that count.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/VirtualKeys.h"
#include "search/Gesture.h"

namespace wordpluck::testing {
namespace {

// Answers the key states a row gives and notes which keys were read.
struct ScriptedKeys : KeyboardService {
  std::uint16_t GetKeyState(int virtualKey) override {
    read.push_back(virtualKey);
    const auto it = states.find(virtualKey);
    return it != states.end() ? it->second : 0;
  }
  // A gesture is decided from the thread's key states only, as the messages retrieved left them.
  std::uint16_t GetAsyncKeyState(int) override {
    ADD_FAILURE() << "a gesture read the keyboard as it is now";
    return 0;
  }
  WindowHandle GetForegroundWindow() override { return WindowHandle::None; }
  std::uint32_t GetWindowThreadId(WindowHandle) override { return 0; }
  std::map<int, std::uint16_t> states;
  std::vector<int> read;
};

const char* Name(Gesture gesture) {
  switch (gesture) {
    case Gesture::SettingsMenu:
      return "SettingsMenu";
    case Gesture::FindCommand:
      return "FindCommand";
    case Gesture::FindInDocument:
      return "FindInDocument";
    case Gesture::FindWithCaseThenReplace:
      return "FindWithCaseThenReplace";
    case Gesture::FindInFiles:
      return "FindInFiles";
  }
  return "(none)";
}

constexpr int kCtrl = kVirtualKeyControl;
constexpr int kAlt = kVirtualKeyAlt;
constexpr int kF3 = kVirtualKeyF3;

TEST(GestureCases, KeysBecomeOneGestureAndOnlyTheKeyStillNeededIsRead) {
  const struct {
    const char* name;
    bool ctrlFindsInFiles;
    GestureStart start;
    std::map<int, std::uint16_t> states;
    Gesture expected;
    std::vector<int> read;
  } rows[] = {
      {"command, F3 up", true, GestureStart::Command(), {}, Gesture::SettingsMenu, {kF3}},
      {"command, F3 toggled", true, GestureStart::Command(), {{kF3, 0x0001}}, Gesture::SettingsMenu, {kF3}},
      {"command, F3 held", true, GestureStart::Command(), {{kF3, 0xFF80}}, Gesture::FindCommand, {kF3}},
      {"command, F3's bit 7 alone",
       true,
       GestureStart::Command(),
       {{kF3, 0x0080}},
       Gesture::FindCommand,
       {kF3}},
      {"command, F3's bit 15 alone",
       true,
       GestureStart::Command(),
       {{kF3, 0x8000}},
       Gesture::SettingsMenu,
       {kF3}},
      {"command, Ctrl held", false, GestureStart::Command(), {{kCtrl, 0xFF80}}, Gesture::SettingsMenu, {kF3}},
      {"double-click, no key", true, GestureStart::DoubleClick(0), {}, Gesture::FindInDocument, {kAlt}},
      {"Ctrl held at the release",
       true,
       GestureStart::DoubleClick(0xFF80),
       {{kAlt, 0xFF80}},
       Gesture::FindInFiles,
       {}},
      {"Ctrl's bit 15 alone", true, GestureStart::DoubleClick(0x8000), {}, Gesture::FindInFiles, {}},
      {"Ctrl's bit 7 alone", true, GestureStart::DoubleClick(0x0080), {}, Gesture::FindInDocument, {kAlt}},
      {"Ctrl toggled", true, GestureStart::DoubleClick(0x0001), {}, Gesture::FindInDocument, {kAlt}},
      {"Alt held",
       true,
       GestureStart::DoubleClick(0),
       {{kAlt, 0xFF80}},
       Gesture::FindWithCaseThenReplace,
       {kAlt}},
      {"Alt's bit 15 alone",
       true,
       GestureStart::DoubleClick(0),
       {{kAlt, 0x8000}},
       Gesture::FindWithCaseThenReplace,
       {kAlt}},
      {"Alt's bit 7 alone",
       true,
       GestureStart::DoubleClick(0),
       {{kAlt, 0x0080}},
       Gesture::FindInDocument,
       {kAlt}},
      {"Ctrl held now, not at the release",
       true,
       GestureStart::DoubleClick(0),
       {{kCtrl, 0xFF80}},
       Gesture::FindInDocument,
       {kAlt}},
      {"Alt chosen: Alt held at the release",
       false,
       GestureStart::DoubleClick(0xFF80),
       {},
       Gesture::FindInFiles,
       {}},
      {"Alt chosen: Ctrl held",
       false,
       GestureStart::DoubleClick(0),
       {{kCtrl, 0xFF81}},
       Gesture::FindWithCaseThenReplace,
       {kCtrl}},
      {"Alt chosen: Alt held now only",
       false,
       GestureStart::DoubleClick(0),
       {{kAlt, 0xFF80}},
       Gesture::FindInDocument,
       {kCtrl}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedKeys keys;
    keys.states = row.states;
    SearchOptions options{};
    options.ctrlFindsInFiles = row.ctrlFindsInFiles;

    EXPECT_STREQ(Name(DecideGesture(keys, options, row.start)), Name(row.expected));
    EXPECT_EQ(keys.read, row.read);
  }
}

TEST(GestureCases, CtrlOrAltChoosesTheFindInFilesKey) {
  SearchOptions options{};
  options.ctrlFindsInFiles = true;
  EXPECT_EQ(FindInFilesKey(options), kCtrl);
  options.ctrlFindsInFiles = false;
  EXPECT_EQ(FindInFilesKey(options), kAlt);
}

}  // namespace
}  // namespace wordpluck::testing
