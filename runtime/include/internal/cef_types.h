// Plain types, enumerations and records of the runtime interface.

#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_H_

#include <cstdint>

#include "include/internal/cef_string.h"
#include "include/internal/cef_types_win.h"

using cef_window_handle_t = HWND;
using CefWindowHandle = cef_window_handle_t;
using cef_char_t = char16_t;

enum cef_runtime_style_t {
  CEF_RUNTIME_STYLE_DEFAULT = 0,
  CEF_RUNTIME_STYLE_CHROME = 1,
  CEF_RUNTIME_STYLE_ALLOY = 2,
};

enum cef_show_state_t {
  CEF_SHOW_STATE_NORMAL = 1,
  CEF_SHOW_STATE_MINIMIZED = 2,
  CEF_SHOW_STATE_MAXIMIZED = 3,
  CEF_SHOW_STATE_FULLSCREEN = 4,
  CEF_SHOW_STATE_HIDDEN = 5,
};

enum cef_log_severity_t {
  LOGSEVERITY_DEFAULT = 0,
  LOGSEVERITY_VERBOSE = 1,
  LOGSEVERITY_DEBUG = LOGSEVERITY_VERBOSE,
  LOGSEVERITY_INFO = 2,
  LOGSEVERITY_WARNING = 3,
  LOGSEVERITY_ERROR = 4,
  LOGSEVERITY_FATAL = 5,
  LOGSEVERITY_DISABLE = 99,
};

enum cef_return_value_t {
  RV_CANCEL = 0,
  RV_CONTINUE = 1,
  RV_CONTINUE_ASYNC = 2,
};

enum cef_errorcode_t {
  ERR_NONE = 0,
  ERR_FAILED = -2,
  ERR_ABORTED = -3,
  ERR_INVALID_ARGUMENT = -4,
  ERR_FILE_NOT_FOUND = -6,
  ERR_TIMED_OUT = -7,
  ERR_BLOCKED_BY_CLIENT = -20,
  ERR_CONNECTION_CLOSED = -100,
  ERR_CONNECTION_RESET = -101,
  ERR_CONNECTION_REFUSED = -102,
  ERR_CONNECTION_FAILED = -104,
  ERR_NAME_NOT_RESOLVED = -105,
  ERR_INTERNET_DISCONNECTED = -106,
  ERR_SSL_PROTOCOL_ERROR = -107,
  ERR_ADDRESS_UNREACHABLE = -109,
  ERR_CERT_AUTHORITY_INVALID = -202,
  ERR_INVALID_URL = -300,
  ERR_UNKNOWN_URL_SCHEME = -302,
  ERR_TOO_MANY_REDIRECTS = -310,
  ERR_INVALID_RESPONSE = -320,
  ERR_EMPTY_RESPONSE = -324,
};

// What a page's file chooser asks for.
enum cef_file_dialog_mode_t {
  FILE_DIALOG_OPEN = 0,
  FILE_DIALOG_OPEN_MULTIPLE = 1,
  FILE_DIALOG_OPEN_FOLDER = 2,
  FILE_DIALOG_SAVE = 3,
};

// What the source of a drag allows (bit flags).
enum cef_drag_operations_mask_t : uint32_t {
  DRAG_OPERATION_NONE = 0,
  DRAG_OPERATION_COPY = 1,
  DRAG_OPERATION_LINK = 2,
  DRAG_OPERATION_GENERIC = 4,
  DRAG_OPERATION_PRIVATE = 8,
  DRAG_OPERATION_MOVE = 16,
  DRAG_OPERATION_DELETE = 32,
  DRAG_OPERATION_EVERY = UINT32_MAX,
};

// The desktop's clipboards, as a page reaches them.
enum cef_clipboard_type_t {
  // Copy and paste: what the page copies or cuts, what the user pastes.
  CEF_CLIPBOARD_COPY_PASTE = 0,
  // The text last selected, which X11 desktops paste with the middle
  // button (the PRIMARY selection); none elsewhere.
  CEF_CLIPBOARD_SELECTION,
};

// The devices a page asks to capture (bit flags).
enum cef_media_access_permission_types_t {
  CEF_MEDIA_PERMISSION_NONE = 0,
  CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE = 1 << 0,
  CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE = 1 << 1,
  CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE = 1 << 2,
  CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE = 1 << 3,
};

// The permissions a page asks for through a prompt (bit flags).
enum cef_permission_request_types_t {
  CEF_PERMISSION_TYPE_NONE = 0,
  CEF_PERMISSION_TYPE_CAMERA_STREAM = 1 << 2,
  CEF_PERMISSION_TYPE_CLIPBOARD = 1 << 4,
  CEF_PERMISSION_TYPE_GEOLOCATION = 1 << 8,
  CEF_PERMISSION_TYPE_MIC_STREAM = 1 << 11,
  CEF_PERMISSION_TYPE_NOTIFICATIONS = 1 << 14,
  CEF_PERMISSION_TYPE_POINTER_LOCK = 1 << 16,
};

// How a permission prompt ended.
enum cef_permission_request_result_t {
  CEF_PERMISSION_RESULT_ACCEPT = 0,
  CEF_PERMISSION_RESULT_DENY = 1,
  CEF_PERMISSION_RESULT_DISMISS = 2,
  CEF_PERMISSION_RESULT_IGNORE = 3,
};

enum cef_key_event_type_t {
  KEYEVENT_RAWKEYDOWN = 0,
  KEYEVENT_KEYDOWN = 1,
  KEYEVENT_KEYUP = 2,
  KEYEVENT_CHAR = 3,
};

enum cef_event_flags_t {
  EVENTFLAG_NONE = 0,
  EVENTFLAG_CAPS_LOCK_ON = 1 << 0,
  EVENTFLAG_SHIFT_DOWN = 1 << 1,
  EVENTFLAG_CONTROL_DOWN = 1 << 2,
  EVENTFLAG_ALT_DOWN = 1 << 3,
  EVENTFLAG_LEFT_MOUSE_BUTTON = 1 << 4,
  EVENTFLAG_MIDDLE_MOUSE_BUTTON = 1 << 5,
  EVENTFLAG_RIGHT_MOUSE_BUTTON = 1 << 6,
  EVENTFLAG_COMMAND_DOWN = 1 << 7,
  EVENTFLAG_NUM_LOCK_ON = 1 << 8,
  EVENTFLAG_IS_KEY_PAD = 1 << 9,
  EVENTFLAG_IS_LEFT = 1 << 10,
  EVENTFLAG_IS_RIGHT = 1 << 11,
  EVENTFLAG_ALTGR_DOWN = 1 << 12,
  EVENTFLAG_IS_REPEAT = 1 << 13,
};

enum cef_window_open_disposition_t {
  CEF_WOD_UNKNOWN = 0,
  CEF_WOD_CURRENT_TAB,
  CEF_WOD_SINGLETON_TAB,
  CEF_WOD_NEW_FOREGROUND_TAB,
  CEF_WOD_NEW_BACKGROUND_TAB,
  CEF_WOD_NEW_POPUP,
  CEF_WOD_NEW_WINDOW,
  CEF_WOD_SAVE_TO_DISK,
  CEF_WOD_OFF_THE_RECORD,
  CEF_WOD_IGNORE_ACTION,
  CEF_WOD_SWITCH_TO_TAB,
  CEF_WOD_NEW_PICTURE_IN_PICTURE,
};

enum cef_focus_source_t {
  FOCUS_SOURCE_NAVIGATION = 0,
  FOCUS_SOURCE_SYSTEM,
};

enum cef_thread_id_t {
  TID_UI,
  TID_FILE_BACKGROUND,
  TID_FILE_USER_VISIBLE,
  TID_FILE_USER_BLOCKING,
  TID_PROCESS_LAUNCHER,
  TID_IO,
  TID_RENDERER,
};

enum cef_termination_status_t {
  TS_ABNORMAL_TERMINATION,
  TS_PROCESS_WAS_KILLED,
  TS_PROCESS_CRASHED,
  TS_PROCESS_OOM,
  TS_LAUNCH_FAILED,
  TS_INTEGRITY_FAILURE,
};

enum cef_urlrequest_status_t {
  UR_UNKNOWN = 0,
  UR_SUCCESS,
  UR_IO_PENDING,
  UR_CANCELED,
  UR_FAILED,
};

enum cef_context_menu_type_flags_t {
  CM_TYPEFLAG_NONE = 0,
  CM_TYPEFLAG_PAGE = 1 << 0,
  CM_TYPEFLAG_FRAME = 1 << 1,
  CM_TYPEFLAG_LINK = 1 << 2,
  CM_TYPEFLAG_MEDIA = 1 << 3,
  CM_TYPEFLAG_SELECTION = 1 << 4,
  CM_TYPEFLAG_EDITABLE = 1 << 5,
};

enum cef_quick_menu_edit_state_flags_t {
  QM_EDITFLAG_NONE = 0,
};

enum cef_resource_type_t {
  RT_MAIN_FRAME = 0,
  RT_SUB_FRAME,
  RT_STYLESHEET,
  RT_SCRIPT,
  RT_IMAGE,
  RT_FONT_RESOURCE,
  RT_SUB_RESOURCE,
  RT_OBJECT,
  RT_MEDIA,
  RT_WORKER,
  RT_SHARED_WORKER,
  RT_PREFETCH,
  RT_FAVICON,
  RT_XHR,
  RT_PING,
  RT_SERVICE_WORKER,
  RT_CSP_REPORT,
  RT_PLUGIN_RESOURCE,
  RT_NAVIGATION_PRELOAD_MAIN_FRAME = 19,
  RT_NAVIGATION_PRELOAD_SUB_FRAME,
};

enum cef_process_id_t {
  PID_BROWSER = 0,
  PID_RENDERER,
};

enum cef_chrome_toolbar_type_t {
  CEF_CTT_NONE = 1,
  CEF_CTT_NORMAL,
  CEF_CTT_LOCATION,
};

struct cef_size_t {
  int width = 0;
  int height = 0;
};

struct cef_rect_t {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct cef_point_t {
  int x = 0;
  int y = 0;
};

class CefSize : public cef_size_t {
 public:
  CefSize() = default;
  CefSize(int w, int h) : cef_size_t{w, h} {}
  bool operator==(const CefSize& o) const {
    return width == o.width && height == o.height;
  }
};

class CefRect : public cef_rect_t {
 public:
  CefRect() = default;
  CefRect(int x_, int y_, int w, int h) : cef_rect_t{x_, y_, w, h} {}
  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

class CefPoint : public cef_point_t {
 public:
  CefPoint() = default;
  CefPoint(int x_, int y_) : cef_point_t{x_, y_} {}
};

using CefDraggableRegion = cef_rect_t;

struct CefKeyEvent {
  cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN;
  uint32_t modifiers = 0;
  int windows_key_code = 0;
  int native_key_code = 0;
  int is_system_key = 0;
  char16_t character = 0;
  char16_t unmodified_character = 0;
  int focus_on_editable_field = 0;
};

struct CefPopupFeatures {
  int x = 0;
  int has_x = 0;
  int y = 0;
  int has_y = 0;
  int width = 0;
  int has_width = 0;
  int height = 0;
  int has_height = 0;
  int is_popup = 0;
};

// Tri-state browser preferences: the runtime's default unless set.
enum cef_state_t {
  STATE_DEFAULT = 0,
  STATE_ENABLED,
  STATE_DISABLED,
};

struct CefBrowserSettings {
  int windowless_frame_rate = 0;
  CefString standard_font_family;
  CefString fixed_font_family;
  int default_font_size = 0;
  CefString default_encoding;
  cef_state_t javascript = STATE_DEFAULT;
  cef_state_t javascript_access_clipboard = STATE_DEFAULT;
  cef_state_t image_loading = STATE_DEFAULT;
  cef_state_t local_storage = STATE_DEFAULT;
  cef_state_t databases = STATE_DEFAULT;
  cef_state_t webgl = STATE_DEFAULT;
  uint32_t background_color = 0;
};

// The global settings of the runtime; every field starts zero or empty.
struct CefSettings {
  int no_sandbox = 0;
  CefString browser_subprocess_path;
  int multi_threaded_message_loop = 0;
  int external_message_pump = 0;
  int windowless_rendering_enabled = 0;
  int command_line_args_disabled = 0;
  CefString cache_path;
  CefString root_cache_path;
  int persist_session_cookies = 0;
  CefString user_agent;
  CefString user_agent_product;
  CefString locale;
  CefString log_file;
  cef_log_severity_t log_severity = LOGSEVERITY_DEFAULT;
  CefString javascript_flags;
  CefString resources_dir_path;
  CefString locales_dir_path;
  int remote_debugging_port = 0;
  int uncaught_exception_stack_size = 0;
  uint32_t background_color = 0;
  CefString accept_language_list;
  CefString cookieable_schemes_list;
  int cookieable_schemes_exclude_defaults = 0;
  CefString chrome_policy_id;
  int chrome_app_icon_id = 0;
  // The proxy that every request of the browsers goes through:
  // "scheme://host[:port]" with the scheme http, https, socks, socks4,
  // socks4a or socks5. Empty: none, every request goes straight to its
  // server. The runtime takes a proxy from nowhere else: neither the
  // process environment's proxy variables nor the desktop's proxy settings.
  // While the proxy cannot be reached, requests fail; they never go direct.
  CefString proxy_server;
};

// How a navigation came about: a core type in the low byte, qualifier
// flags above it.
enum cef_transition_type_t {
  // A link, a script or anything else the page did.
  TT_LINK = 0,
  // The client loaded the address itself (CefFrame::LoadURL).
  TT_EXPLICIT = 1,
  TT_FORM_SUBMIT = 7,
  TT_RELOAD = 8,
  TT_SOURCE_MASK = 0xFF,
  TT_FORWARD_BACK_FLAG = 0x01000000,
  TT_CLIENT_REDIRECT_FLAG = 0x40000000,
  TT_SERVER_REDIRECT_FLAG = 0x80000000,
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_H_
