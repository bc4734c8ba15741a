// Key states for the end-to-end tests. GetKeyState answers from the calling thread's own key-state
// table, so setting the table on the test's thread is what the plug-in, called on that thread, sees:
// no input is synthesised and nothing waits for the system.
#pragma once

namespace wordpluck::dllkit::keys {

// Sets one key's entry: down sets bit 0x80, toggled bit 0x01.
void Set(int virtualKey, bool down, bool toggled);
// A key press: the key goes down and its toggle bit flips, as the system does at each press.
void Press(int virtualKey);
// A key release: the key goes up and its toggle bit stays.
void Release(int virtualKey);
bool IsDown(int virtualKey);
// Releases every key and mouse button; toggle bits stay.
void ReleaseAll();

}  // namespace wordpluck::dllkit::keys
