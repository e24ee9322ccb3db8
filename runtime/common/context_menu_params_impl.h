// What a right click landed on, as the context menu handler sees it. The
// engine fills in the values once; the client only reads them.

#ifndef TESSERA_RUNTIME_COMMON_CONTEXT_MENU_PARAMS_IMPL_H_
#define TESSERA_RUNTIME_COMMON_CONTEXT_MENU_PARAMS_IMPL_H_

#include <string>
#include <utility>

#include "include/cef_context_menu_handler.h"

namespace cef_runtime {

class ContextMenuParamsImpl : public CefContextMenuParams {
 public:
  struct Values {
    int x = 0;
    int y = 0;
    int type_flags = CM_TYPEFLAG_NONE;
    std::string link_url;
    std::string source_url;
    std::string page_url;
    std::string selection_text;
    bool editable = false;
  };

  explicit ContextMenuParamsImpl(Values values) : values_(std::move(values)) {}
  ContextMenuParamsImpl(const ContextMenuParamsImpl&) = delete;
  ContextMenuParamsImpl& operator=(const ContextMenuParamsImpl&) = delete;

  // CefContextMenuParams:
  int GetXCoord() override { return values_.x; }
  int GetYCoord() override { return values_.y; }
  int GetTypeFlags() override { return values_.type_flags; }
  CefString GetLinkUrl() override { return values_.link_url; }
  CefString GetSourceUrl() override { return values_.source_url; }
  CefString GetPageUrl() override { return values_.page_url; }
  CefString GetSelectionText() override { return values_.selection_text; }
  bool IsEditable() override { return values_.editable; }

 protected:
  ~ContextMenuParamsImpl() override = default;

 private:
  const Values values_;

  IMPLEMENT_REFCOUNTING(ContextMenuParamsImpl);
};

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_CONTEXT_MENU_PARAMS_IMPL_H_
