#include "search/Gesture.h"

#include "platform/VirtualKeys.h"

namespace wordpluck {

int FindInFilesKey(const SearchOptions& options) {
  return options.ctrlFindsInFiles ? kVirtualKeyControl : kVirtualKeyAlt;
}

Gesture DecideGesture(KeyboardService& keyboard, const SearchOptions& options, GestureStart start) {
  if (!start.doubleClick) {
    return (keyboard.GetKeyState(kVirtualKeyF3) & kButtonDown) != 0 ? Gesture::FindCommand
                                                                    : Gesture::SettingsMenu;
  }
  if ((start.findInFilesModifier & kModifierDown) != 0) return Gesture::FindInFiles;
  const int otherKey = options.ctrlFindsInFiles ? kVirtualKeyAlt : kVirtualKeyControl;
  return (keyboard.GetKeyState(otherKey) & kModifierDown) != 0 ? Gesture::FindWithCaseThenReplace
                                                               : Gesture::FindInDocument;
}

}  // namespace wordpluck
