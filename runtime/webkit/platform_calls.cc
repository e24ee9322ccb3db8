// The Windows calls that the shell makes, on the engine's GTK windows.

#include <string>

#include "include/internal/cef_string.h"
#include "include/internal/cef_win_calls.h"
#include "runtime/webkit/top_level_window.h"
#include "runtime/webkit/ui_thread.h"

// Returns 0 off the UI thread, for a handle that names no window, and when the window does not
// take the affinity.
BOOL WINAPI SetWindowDisplayAffinity(HWND hwnd, DWORD affinity) {
  if (!wk::OnUiThread())
    return 0;
  wk::TopLevelWindow* window = wk::TopLevelWindow::FromHandle(hwnd);
  return window && window->SetDisplayAffinity(affinity) ? 1 : 0;
}

BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text) {
  if (!wk::OnUiThread())
    return 0;
  wk::TopLevelWindow* window = wk::TopLevelWindow::FromHandle(hwnd);
  if (!window)
    return 0;
  // Stays empty for a null text, which therefore clears the title; other text is read up to its
  // terminating zero.
  std::string title;
  if (text)
    cef_string_utf16_to_utf8(text, std::char_traits<char16_t>::length(text),
                             &title);
  window->SetTitle(title);
  return 1;
}
