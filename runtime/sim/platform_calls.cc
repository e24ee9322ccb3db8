// The Windows calls that the shell makes, played on the engine's windows.

#include <string>

#include "include/internal/cef_string.h"
#include "include/internal/cef_win_calls.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/registry.h"

namespace {

void Log(int window_id, const std::string& event) {
  sim::EventLog::Get().Add("window " + std::to_string(window_id) + " " + event);
}

}  // namespace

// Only a top-level window that exists, and that the system does not refuse,
// takes an affinity.
BOOL WINAPI SetWindowDisplayAffinity(HWND hwnd, DWORD affinity) {
  auto window = sim::Registry::Get().FindWindowByHandle(hwnd);
  if (!window || !window->top_level) {
    sim::EventLog::Get().Add("SetWindowDisplayAffinity on no top-level window");
    return 0;
  }
  if (window->refuses_display_affinity) {
    Log(window->id, "SetWindowDisplayAffinity refused");
    return 0;
  }
  window->display_affinity = affinity;
  Log(window->id, "SetWindowDisplayAffinity " + std::to_string(affinity));
  return 1;
}

BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text) {
  auto window = sim::Registry::Get().FindWindowByHandle(hwnd);
  if (!window) {
    sim::EventLog::Get().Add("SetWindowTextW on no window");
    return 0;
  }
  // Windows spells UTF-16 code units wchar_t.
  window->title = text ? std::u16string(reinterpret_cast<const char16_t*>(text))
                       : std::u16string();
  const std::string call =
      "SetWindowTextW " + CefString(window->title).ToString();
  window->calls.push_back(call);
  Log(window->id, call);
  return 1;
}

#if defined(_WIN32)
// The shell calls these through the import pointers that <windows.h>'s
// dllimport asks for. Defining the pointers here too keeps the linker from
// taking USER32's, which would bring USER32's functions in beside these.
#if defined(_WIN64)
#define IMPORT_POINTER(function, argument_bytes) "__imp_" #function
#else
// 32-bit C names take an underscore, and stdcall ones their argument bytes.
#define IMPORT_POINTER(function, argument_bytes) \
  "__imp__" #function "@" #argument_bytes
#endif
extern "C" const void* const set_window_display_affinity_import __asm__(
    IMPORT_POINTER(SetWindowDisplayAffinity, 8)) =
    reinterpret_cast<const void*>(&SetWindowDisplayAffinity);
extern "C" const void* const set_window_text_import __asm__(
    IMPORT_POINTER(SetWindowTextW,
                   8)) = reinterpret_cast<const void*>(&SetWindowTextW);
#undef IMPORT_POINTER
#endif  // defined(_WIN32)
