// Drags from outside onto one browser's page. The client is asked when a
// drag enters the window that holds the browser's web view, whichever that
// is now (a Views browser view moved to another window takes the guard
// along); a drag it refuses is held away from WebKit, whose own drop target
// would otherwise accept it and tell the page (dragenter) before anyone
// could refuse.

#ifndef TESSERA_RUNTIME_WEBKIT_DROP_GUARD_H_
#define TESSERA_RUNTIME_WEBKIT_DROP_GUARD_H_

#include <vector>

#include <gtk/gtk.h>

#include "runtime/webkit/root_follower.h"

namespace wk {

class BrowserImpl;

class DropGuard {
 public:
  explicit DropGuard(BrowserImpl* browser);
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
  GtkWidget* const web_view_;
  GtkEventController* const target_;
  // Keeps the target on the window that holds the web view.
  const RootFollower follower_;
  // WebKit's drop targets, off the web view while a refused drag is over it.
  std::vector<GtkEventController*> held_;
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_DROP_GUARD_H_
