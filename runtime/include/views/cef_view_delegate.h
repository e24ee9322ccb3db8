// Callbacks of a Views view.

#ifndef CEF_INCLUDE_VIEWS_CEF_VIEW_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_VIEW_DELEGATE_H_

#include "include/cef_base.h"
#include "include/internal/cef_types.h"

class CefView;

// Each callback has a default body, so a delegate overrides just the ones it cares about:
// notifications do nothing, and size questions answer empty or 0. The reference-counted base is
// inherited virtually, so a class that combines several such interfaces still has a single count.
class CefViewDelegate : public virtual CefBaseRefCounted {
 public:
  // An empty size leaves the choice to the view.
  virtual CefSize GetPreferredSize(CefRefPtr<CefView> view) {
    return CefSize();
  }
  virtual CefSize GetMinimumSize(CefRefPtr<CefView> view) { return CefSize(); }
  virtual CefSize GetMaximumSize(CefRefPtr<CefView> view) { return CefSize(); }
  virtual int GetHeightForWidth(CefRefPtr<CefView> view, int width) {
    return 0;
  }
  // One callback serves both directions: `added` is true when the view joins `parent` and false
  // when it leaves, so an override must test it before acting.
  virtual void OnParentViewChanged(CefRefPtr<CefView> view,
                                   bool added,
                                   CefRefPtr<CefView> parent) {}
  virtual void OnChildViewChanged(CefRefPtr<CefView> view,
                                  bool added,
                                  CefRefPtr<CefView> child) {}
  virtual void OnWindowChanged(CefRefPtr<CefView> view, bool added) {}
  virtual void OnLayoutChanged(CefRefPtr<CefView> view,
                               const CefRect& new_bounds) {}
  virtual void OnFocus(CefRefPtr<CefView> view) {}
  virtual void OnBlur(CefRefPtr<CefView> view) {}
  virtual void OnThemeChanged(CefRefPtr<CefView> view) {}
};

#endif  // CEF_INCLUDE_VIEWS_CEF_VIEW_DELEGATE_H_
