// A Views panel: a view that holds child views.

#ifndef CEF_INCLUDE_VIEWS_CEF_PANEL_H_
#define CEF_INCLUDE_VIEWS_CEF_PANEL_H_

#include <cstddef>

#include "include/views/cef_view.h"

class CefPanel : public CefView {
 public:
  virtual CefRefPtr<CefWindow> AsWindow() = 0;
  virtual void AddChildView(CefRefPtr<CefView> view) = 0;
  virtual void RemoveAllChildViews() = 0;
  virtual size_t GetChildViewCount() = 0;
  virtual CefRefPtr<CefView> GetChildViewAt(int index) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_PANEL_H_
