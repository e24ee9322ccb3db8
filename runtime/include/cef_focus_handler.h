// Keyboard focus moving into and out of a browser.

#ifndef CEF_INCLUDE_CEF_FOCUS_HANDLER_H_
#define CEF_INCLUDE_CEF_FOCUS_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/internal/cef_types.h"

class CefFocusHandler : public virtual CefBaseRefCounted {
 public:
  using FocusSource = cef_focus_source_t;

  virtual void OnTakeFocus(CefRefPtr<CefBrowser> browser, bool next) {}
  // Returning false lets the browser take the focus.
  virtual bool OnSetFocus(CefRefPtr<CefBrowser> browser, FocusSource source) {
    return false;
  }
  virtual void OnGotFocus(CefRefPtr<CefBrowser> browser) {}
};

#endif  // CEF_INCLUDE_CEF_FOCUS_HANDLER_H_
