// Drags from outside onto one browser's page. The client is asked when a
// drag enters the browser's window; a drag it refuses is held away from
// WebKit, whose own drop target would otherwise accept it and tell the page
// (dragenter) before anyone could refuse.

#ifndef TESSERA_RUNTIME_WEBKIT_DROP_GUARD_H_
#define TESSERA_RUNTIME_WEBKIT_DROP_GUARD_H_

#include <vector>

#include <gtk/gtk.h>

namespace wk {

class BrowserImpl;

class DropGuard {
 public:
  // Watches the drags entering `window`, the browser's top-level window.
  DropGuard(BrowserImpl* browser, GtkWindow* window);
  ~DropGuard();
  DropGuard(const DropGuard&) = delete;
  DropGuard& operator=(const DropGuard&) = delete;

 private:
  static gboolean OnAccept(GtkDropTargetAsync* target,
                           GdkDrop* drop,
                           gpointer self);
  static GdkDragAction OnRefusedDragOver(GtkDropTargetAsync* target,
                                         GdkDrop* drop,
                                         double x,
                                         double y,
                                         gpointer self);
  static void OnRefusedDragLeave(GtkDropTargetAsync* target,
                                 GdkDrop* drop,
                                 gpointer self);
  static gboolean OnRefusedDrop(GtkDropTargetAsync* target,
                                GdkDrop* drop,
                                double x,
                                double y,
                                gpointer self);

  void HoldWebKitDropTargets();
  void ReleaseWebKitDropTargets();

  BrowserImpl* const browser_;
  GtkWidget* const window_;
  GtkWidget* const web_view_;
  GtkEventController* const target_;
  // WebKit's drop targets, off the web view while a refused drag is over it.
  std::vector<GtkEventController*> held_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_DROP_GUARD_H_
