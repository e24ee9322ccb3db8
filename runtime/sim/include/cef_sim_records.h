// What the sim engine observed, as plain copies that a test can keep and
// compare after the objects themselves are gone.

#ifndef TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_RECORDS_H_
#define TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_RECORDS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "cef_sim_script.h"
#include "include/internal/cef_types.h"
#include "include/internal/cef_win_calls.h"

namespace sim {

// One resource request as it left the browser, after the client's handler.
struct RequestRecord {
  int browser_id = 0;
  int frame = 0;
  uint64_t identifier = 0;
  std::string url;
  std::string method;
  cef_resource_type_t resource_type = RT_MAIN_FRAME;
  bool is_navigation = false;
  // The headers as the page built them, before the client saw the request.
  Headers built_headers;
  // The headers as sent, in the order of the request's header map.
  Headers sent_headers;
  // False when no origin answered (unknown host, scripted failure).
  bool answered = false;
  int status = 0;
  cef_errorcode_t error = ERR_NONE;
};

struct FrameRecord {
  int index = 0;
  // Index of the parent frame; -1 for the main frame.
  int parent = -1;
  std::string name;
  // The last committed URL and the document it brought; for a data: URL,
  // the decoded content.
  std::string url;
  std::string document;
  bool loading = false;
  int loads_ended = 0;
  int load_errors = 0;
  // Gone from the page (its parent navigated away or the browser closed).
  bool detached = false;
};

struct BrowserRecord {
  int id = 0;
  bool is_popup = false;
  bool is_devtools = false;
  int opener_id = 0;
  cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_CHROME;
  // The browser view that hosts it (Views); 0 for a native window.
  int view_id = 0;
  // The top-level window that shows it; 0 while there is none.
  int window_id = 0;
  std::string initial_url;
  // The settings it was created with.
  CefBrowserSettings settings;
  std::u16string title;
  bool closed = false;
  bool has_focus = false;
  int focus_gains = 0;
  std::vector<FrameRecord> frames;
  // The key events that reached the page.
  std::vector<CefKeyEvent> page_keys;
  // How each of the page's requests to the desktop ended, in order:
  // "file chooser: runtime dialog" (the runtime showed its own),
  // "file chooser: runtime dialog dismissed" (by the runtime: the browser
  // closed, or its page's process ended), "file chooser: cancelled", "file
  // chooser: chose a b", "print: runtime dialog", "print: runtime dialog
  // dismissed", "print: cancelled", "print: printed", "drop: refused", "drop:
  // opened <url>" (left to the runtime, whose gate opens nothing but a web
  // link), "drop: text in the page", "drag out: kept inside", "drag out:
  // dropped outside", "copy to clipboard: written", "copy to clipboard:
  // refused", "copy to selection: ...", "paste from clipboard: <text>", "paste
  // from clipboard: refused", "paste from selection: ...", "media access:
  // runtime prompt", "media access: granted <bits>", "permission: runtime
  // prompt", "permission: accepted", "permission: denied", "permission:
  // dismissed", "permission: ignored", "fullscreen: entered", "fullscreen:
  // refused", "fullscreen: left".
  std::vector<std::string> desktop;
};

struct WindowRecord {
  int id = 0;
  // A Views window; otherwise a browser's native window.
  bool is_views = true;
  bool top_level = true;
  HWND handle = nullptr;
  cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_CHROME;
  cef_show_state_t initial_show_state = CEF_SHOW_STATE_NORMAL;
  CefRect bounds;
  bool frameless = false;
  bool can_resize = true;
  bool can_maximize = true;
  bool can_minimize = true;
  bool shown = false;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  bool destroyed = false;
  std::u16string title;
  DWORD display_affinity = WDA_NONE;
  // The system refuses the window a display affinity (RefuseDisplayAffinity).
  bool refuses_display_affinity = false;
  // Views: the browser views it holds and the one that has the focus
  // (0: none).
  std::vector<int> child_view_ids;
  int focused_view_id = 0;
  // Native windows: the browser they show.
  int browser_id = 0;
  // Native windows: the creation parameters.
  DWORD style = 0;
  DWORD ex_style = 0;
  std::u16string window_name;
  // The calls made on the window, in order: "Maximize", "AddChildView",
  // "Show", "SetTitle <title>", "RequestFocus" (of a view in it), ...
  std::vector<std::string> calls;
};

// A context menu that came to be shown.
struct MenuRecord {
  int browser_id = 0;
  int type_flags = CM_TYPEFLAG_NONE;
  // True when the client's RunContextMenu showed it, false for the
  // runtime's own menu.
  bool shown_by_client = false;
  std::vector<std::string> items;
};

// A key event that went on to the runtime's own handling.
struct RuntimeKeyRecord {
  int browser_id = 0;
  CefKeyEvent event;
  // The runtime's own command for it ("reload", "devtools", "print", ...),
  // empty when it has none.
  std::string action;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_INCLUDE_CEF_SIM_RECORDS_H_
