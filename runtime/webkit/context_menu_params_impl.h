// What was clicked for a context menu, from WebKit's hit test.

#ifndef TESSERA_RUNTIME_WEBKIT_CONTEXT_MENU_PARAMS_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_CONTEXT_MENU_PARAMS_IMPL_H_

#include <string>

#include <webkit/webkit.h>

#include "include/cef_context_menu_handler.h"

namespace wk {

class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  // `event` is the pointer event that asked for the menu, or null.
  ContextMenuParamsImpl(WebKitHitTestResult* hit_test,
                        GdkEvent* event,
                        const std::string& page_url);
  ContextMenuParamsImpl(const ContextMenuParamsImpl&) = delete;
  ContextMenuParamsImpl& operator=(const ContextMenuParamsImpl&) = delete;

  // CefContextMenuParams:
  int GetXCoord() override { return x_; }
  int GetYCoord() override { return y_; }
  int GetTypeFlags() override { return type_flags_; }
  CefString GetLinkUrl() override { return link_url_; }
  CefString GetSourceUrl() override { return source_url_; }
  CefString GetPageUrl() override { return page_url_; }
  // WebKit reports that there is a selection, not its text.
  CefString GetSelectionText() override { return CefString(); }
  bool IsEditable() override { return editable_; }

 private:
  ~ContextMenuParamsImpl() override = default;

  int x_ = 0;
  int y_ = 0;
  int type_flags_ = CM_TYPEFLAG_NONE;
  std::string link_url_;
  std::string source_url_;
  std::string page_url_;
  bool editable_ = false;

  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_CONTEXT_MENU_PARAMS_IMPL_H_
