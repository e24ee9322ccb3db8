// The handler's display and focus roles: the window title follows the page,
// and every focus gain is reported on standard output.

#include <cstdio>

#include "handler/simple_handler.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "platform/win32.h"

void SimpleHandler::OnTitleChange(CefRefPtr<CefBrowser> browser,
                                  const CefString& title) {
  if (CefRefPtr<CefBrowserView> browser_view =
          CefBrowserView::GetForBrowser(browser)) {
    // A view not yet in a window has no title to set.
    if (CefRefPtr<CefWindow> window = browser_view->GetWindow())
      window->SetTitle(title);
  } else if (is_alloy_style_) {
    SetNativeTitle(browser, title);
  }
}

void SimpleHandler::SetNativeTitle(CefRefPtr<CefBrowser> browser,
                                   const CefString& title) {
  CefWindowHandle handle = browser->GetHost()->GetWindowHandle();
  if (!handle)
    return;
  // The title's UTF-16 code units go through as they are, null-terminated
  // (Windows spells them wchar_t).
  const std::u16string text = title.ToString16();
  SetWindowTextW(handle, reinterpret_cast<LPCWSTR>(text.c_str()));
}

void SimpleHandler::OnGotFocus(CefRefPtr<CefBrowser> browser) {
  std::fputs("FOCUS GOTTEN\n", stdout);
}
