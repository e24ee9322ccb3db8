/* Asks the window manager to change a window, as a taskbar, a pager or any
 * other program on the display can: the messages of the window-manager
 * protocols (EWMH, ICCCM) sent to the root window, or a plain request to
 * move or resize, which the window manager receives in the window's stead.
 * Without a window manager nothing happens.
 *
 * Usage: wm_request WINDOW_ID close | minimize | unmaximize | maximize
 *                   | shade | unshade | activate
 *                   | moveresize X Y WIDTH HEIGHT | configure X Y WIDTH HEIGHT
 */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>
#include <string.h>

/* Source indication 2: a pager or taskbar, which acts for the user. */
enum { kFromPager = 2 };
enum { kRemove = 0, kAdd = 1 };

static Status SendToRoot(Display* display,
                         Window window,
                         const char* type,
                         const long data[5]) {
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  for (int i = 0; i < 5; ++i)
    event.xclient.data.l[i] = data[i];
  return XSendEvent(display, DefaultRootWindow(display), False,
                    SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

static Status ChangeState(Display* display,
                          Window window,
                          long action,
                          const char* first,
                          const char* second) {
  const long data[5] = {action, (long)XInternAtom(display, first, False),
                        second ? (long)XInternAtom(display, second, False) : 0,
                        kFromPager, 0};
  return SendToRoot(display, window, "_NET_WM_STATE", data);
}

int main(int argc, char** argv) {
  if (argc < 3)
    return 2;
  const char* request = argv[2];
  long numbers[4] = {0};
  const int needs_geometry =
      !strcmp(request, "moveresize") || !strcmp(request, "configure");
  if (needs_geometry) {
    if (argc != 7)
      return 2;
    for (int i = 0; i < 4; ++i)
      numbers[i] = strtol(argv[3 + i], NULL, 10);
  } else if (argc != 3) {
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display)
    return 1;
  const Window window = (Window)strtoul(argv[1], NULL, 0);
  Status sent = 0;
  if (!strcmp(request, "close")) {
    const long data[5] = {CurrentTime, kFromPager, 0, 0, 0};
    sent = SendToRoot(display, window, "_NET_CLOSE_WINDOW", data);
  } else if (!strcmp(request, "minimize")) {
    const long data[5] = {IconicState, 0, 0, 0, 0};
    sent = SendToRoot(display, window, "WM_CHANGE_STATE", data);
  } else if (!strcmp(request, "unmaximize")) {
    sent = ChangeState(display, window, kRemove, "_NET_WM_STATE_MAXIMIZED_VERT",
                       "_NET_WM_STATE_MAXIMIZED_HORZ");
  } else if (!strcmp(request, "maximize")) {
    sent = ChangeState(display, window, kAdd, "_NET_WM_STATE_MAXIMIZED_VERT",
                       "_NET_WM_STATE_MAXIMIZED_HORZ");
  } else if (!strcmp(request, "shade") || !strcmp(request, "unshade")) {
    sent =
        ChangeState(display, window, !strcmp(request, "shade") ? kAdd : kRemove,
                    "_NET_WM_STATE_SHADED", NULL);
  } else if (!strcmp(request, "activate")) {
    const long data[5] = {kFromPager, CurrentTime, 0, 0, 0};
    sent = SendToRoot(display, window, "_NET_ACTIVE_WINDOW", data);
  } else if (!strcmp(request, "moveresize")) {
    /* x, y, width and height given; the window's own gravity. */
    const long data[5] = {(0xF << 8) | (kFromPager << 12), numbers[0],
                          numbers[1], numbers[2], numbers[3]};
    sent = SendToRoot(display, window, "_NET_MOVERESIZE_WINDOW", data);
  } else if (!strcmp(request, "configure")) {
    /* Not a message: what any client may ask of any window. */
    sent = XMoveResizeWindow(display, window, (int)numbers[0], (int)numbers[1],
                             (unsigned)numbers[2], (unsigned)numbers[3]);
  } else {
    XCloseDisplay(display);
    return 2;
  }
  XCloseDisplay(display);
  return sent ? 0 : 1;
}
