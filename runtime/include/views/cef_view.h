// A Views view: an element of a Views window.

#ifndef CEF_INCLUDE_VIEWS_CEF_VIEW_H_
#define CEF_INCLUDE_VIEWS_CEF_VIEW_H_

#include "include/cef_base.h"
#include "include/internal/cef_types.h"
#include "include/views/cef_view_delegate.h"

class CefBrowserView;
class CefPanel;
class CefWindow;

class CefView : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefBrowserView> AsBrowserView() = 0;
  virtual CefRefPtr<CefPanel> AsPanel() = 0;
  virtual bool IsValid() = 0;
  virtual bool IsAttached() = 0;
  virtual CefRefPtr<CefViewDelegate> GetDelegate() = 0;
  // The top-level window that holds this view, or null.
  virtual CefRefPtr<CefWindow> GetWindow() = 0;
  virtual CefRefPtr<CefView> GetParentView() = 0;
  virtual CefRect GetBounds() = 0;
  virtual CefSize GetPreferredSize() = 0;
  virtual bool IsVisible() = 0;
  virtual bool IsDrawn() = 0;
  virtual bool HasFocus() = 0;
  virtual void RequestFocus() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_VIEW_H_
