// Real input, as a user gives it: SendInput goes through the system's input queue (under Wine, the
// X server and the window server) to the window under the pointer or with the focus, and the key
// states of the receiving thread change only when its message loop retrieves the message. Use it
// where the behaviour depends on the queue: a release the plug-in's pump must retrieve, a quit that
// competes with input, characters that must survive retrieval and dispatch.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace wordpluck::dllkit::input {

// Shows window, brings it to the front with the keyboard focus and puts the pointer over its middle,
// then dispatches this thread's messages until the system has done so: false when it could not.
bool ShowUnderPointer(HWND window);

// The left button pressed or released at the pointer: false when the system refused the input.
bool SendLeftButton(bool down);

// Each UTF-16 unit of text pressed and released as a Unicode character (KEYEVENTF_UNICODE): the
// window with the focus gets WM_KEYDOWN with VK_PACKET, which TranslateMessage makes a WM_CHAR of.
bool TypeText(const std::wstring& text);

// Retrieves and dispatches this thread's messages with the wide functions, waiting for input between
// rounds, until done() or milliseconds have passed; answers done(). A retrieved WM_QUIT is handed to
// onQuit (when given) and not dispatched.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds,
               const std::function<void(int exitCode)>& onQuit = nullptr);

// Presses the left button through the queue and retrieves it, so that this thread sees it down:
// false when it did not arrive in time.
bool HoldLeftButton();

// Lets go of a button still down through the queue and retrieves the release; then every key and
// button is up in this thread's key states, whatever a test left.
void LetGoOfEverything();

}  // namespace wordpluck::dllkit::input
