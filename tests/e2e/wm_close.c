/* Asks the window manager to close a window, as a taskbar's close item does:
 * a _NET_CLOSE_WINDOW message to the root window. The window manager then
 * sends the window WM_DELETE_WINDOW, as for its own close button; without a
 * window manager nothing happens. Usage: wm_close WINDOW_ID */

#include <X11/Xlib.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  Display* display = XOpenDisplay(NULL);
  if (!display)
    return 1;
  const Window root = DefaultRootWindow(display);
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = (Window)strtoul(argv[1], NULL, 0);
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  /* Source indication 2: a pager or taskbar, which acts for the user. */
  event.xclient.data.l[1] = 2;
  const Status sent =
      XSendEvent(display, root, False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
