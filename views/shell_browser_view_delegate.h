// The delegate of the browser view: it fixes the browser's runtime style and
// gives every popup browser view a top-level window of its own.

#ifndef TESSERA_VIEWS_SHELL_BROWSER_VIEW_DELEGATE_H_
#define TESSERA_VIEWS_SHELL_BROWSER_VIEW_DELEGATE_H_

#include "include/views/cef_browser_view.h"
#include "include/views/cef_browser_view_delegate.h"

class ShellBrowserViewDelegate : public CefBrowserViewDelegate {
 public:
  explicit ShellBrowserViewDelegate(cef_runtime_style_t style);
  ShellBrowserViewDelegate(const ShellBrowserViewDelegate&) = delete;
  ShellBrowserViewDelegate& operator=(const ShellBrowserViewDelegate&) = delete;

  // CefBrowserViewDelegate:
  bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                 CefRefPtr<CefBrowserView> popup_browser_view,
                                 bool is_devtools) override;
  cef_runtime_style_t GetBrowserRuntimeStyle() override;

 private:
  const cef_runtime_style_t style_;

  IMPLEMENT_REFCOUNTING(ShellBrowserViewDelegate);
};

#endif  // TESSERA_VIEWS_SHELL_BROWSER_VIEW_DELEGATE_H_
