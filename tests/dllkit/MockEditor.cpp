#include "dllkit/MockEditor.h"

#include <cstring>
#include <string>

#include "dllkit/KeyState.h"
#include "host/HostMessages.h"

namespace wordpluck::dllkit {

namespace {

constexpr wchar_t kEditorClass[] = L"WordpluckMockEditor";
constexpr wchar_t kFrameClass[] = L"WordpluckMockFrame";
constexpr UINT kLastPrivateMessage = 0xBFFF;  // WM_APP to here: the test's own posted messages
constexpr UINT_PTR kEditorChildId = 1;

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

// Registers a class once per process; the classes live as long as the program.
void RegisterOnce(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW existing = {};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(ProgramInstance(), name, &existing)) return;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ProgramInstance();
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
}

}  // namespace

MockEditor::MockEditor(HWND parent) {
  RegisterOnce(kEditorClass, &WindowProc);
  const DWORD style = parent != nullptr ? WS_CHILD : WS_OVERLAPPEDWINDOW;
  HMENU id = parent != nullptr ? reinterpret_cast<HMENU>(kEditorChildId) : nullptr;
  window_ = CreateWindowExW(0, kEditorClass, L"Mock editor", style, 0, 0, 640, 480, parent, id,
                            ProgramInstance(), this);
}

MockEditor::~MockEditor() {
  // A frame destroyed first has taken its child window with it.
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

LRESULT CALLBACK MockEditor::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MockEditor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message >= kFirstHostMessage && message <= kLastHostMessage) {
    ++self->hostMessages_;
    if (self->beforeHostMessage) self->beforeHostMessage();
    return self->model.Handle(message, wParam, lParam);
  }
  if ((message >= WM_APP && message <= kLastPrivateMessage) || self->watched_.count(message) != 0) {
    self->model.Handle(message, wParam, lParam);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

FrameWindow::FrameWindow() {
  RegisterOnce(kFrameClass, &DefWindowProcW);
  window_ = CreateWindowExW(0, kFrameClass, L"Mock frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800,
                            600, nullptr, nullptr, ProgramInstance(), nullptr);
}

FrameWindow::~FrameWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void DiscardQueuedMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A shown window that needs painting is handed WM_PAINT until it has painted: let it paint, or
    // this would never end.
    if (msg.message == WM_PAINT) DispatchMessageW(&msg);
  }
}

void DoubleClickIn(MockEditor& editor, PluginLibrary::OnEventsFn onEvents) {
  keys::Press(VK_LBUTTON);
  editor.model.At(host::kGetSelectionType, 2, [] { keys::Release(VK_LBUTTON); });
  onEvents(editor.hwnd(), host::kEventSelectionChanged, 0);
}

bool PutClipboardText(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return false;
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(data, text.c_str(), bytes);
  GlobalUnlock(block);
  bool taken = false;
  if (OpenClipboard(nullptr)) {
    taken = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
  }
  if (!taken) GlobalFree(block);
  return taken;
}

std::optional<std::wstring> ClipboardText() {
  if (!OpenClipboard(nullptr)) return std::nullopt;
  std::optional<std::wstring> text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT); block != nullptr) {
    if (const auto* data = static_cast<const wchar_t*>(GlobalLock(block)); data != nullptr) {
      text = std::wstring(data);
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace wordpluck::dllkit
