// The delegate of the browser view: it fixes the browser's runtime style and
// gives every popup browser view a top-level window of its own, under the
// same settings as the first.

#ifndef TESSERA_VIEWS_SHELL_BROWSER_VIEW_DELEGATE_H_
#define TESSERA_VIEWS_SHELL_BROWSER_VIEW_DELEGATE_H_

#include "handler/shell_settings.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_browser_view_delegate.h"

class ShellBrowserViewDelegate : public CefBrowserViewDelegate {
 public:
  ShellBrowserViewDelegate(cef_runtime_style_t style,
                           const ShellSettings& settings);
  ShellBrowserViewDelegate(const ShellBrowserViewDelegate&) = delete;
  ShellBrowserViewDelegate& operator=(const ShellBrowserViewDelegate&) = delete;

  // CefBrowserViewDelegate:
  bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                 CefRefPtr<CefBrowserView> popup_browser_view,
                                 bool is_devtools) override;
  cef_runtime_style_t GetBrowserRuntimeStyle() override;

 private:
  const cef_runtime_style_t style_;
  const ShellSettings settings_;

  IMPLEMENT_REFCOUNTING(ShellBrowserViewDelegate);
};

#endif  // TESSERA_VIEWS_SHELL_BROWSER_VIEW_DELEGATE_H_
