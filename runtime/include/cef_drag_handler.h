// Drags across the browser's edge: the client may refuse one from outside
// before the page or the runtime sees it, and keep the page's own drags
// from leaving the browser.

#ifndef CEF_INCLUDE_CEF_DRAG_HANDLER_H_
#define CEF_INCLUDE_CEF_DRAG_HANDLER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_drag_data.h"
#include "include/cef_frame.h"
#include "include/internal/cef_types.h"

class CefDragHandler : public virtual CefBaseRefCounted {
 public:
  using DragOperationsMask = cef_drag_operations_mask_t;

  // UI thread, when a drag from outside enters the browser (a drag that a
  // page of the runtime started is not asked about). True refuses the drag:
  // it cannot be dropped there, and the page hears nothing of it (no
  // dragenter, dragover or drop).
  virtual bool OnDragEnter(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefDragData> dragData,
                           DragOperationsMask mask) {
    return false;
  }
  virtual void OnDraggableRegionsChanged(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      const std::vector<CefDraggableRegion>& regions) {}
  // UI thread, when the page starts a drag: a link, an image, a selection
  // or an element it made draggable. True keeps the drag inside: the page
  // may still drop it on itself, but no other program gets anything of it.
  // An engine that does not learn what the drag carries leaves `dragData`
  // empty, and one that cannot tell which page started it asks the client
  // of every open browser.
  virtual bool OnStartDragging(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefDragData> dragData,
                               DragOperationsMask mask) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_DRAG_HANDLER_H_
