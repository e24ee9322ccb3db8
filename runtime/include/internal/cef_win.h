// Window information for a browser that gets a native window of its own.

#ifndef CEF_INCLUDE_INTERNAL_CEF_WIN_H_
#define CEF_INCLUDE_INTERNAL_CEF_WIN_H_

#include "include/internal/cef_types.h"

class CefWindowInfo {
 public:
  DWORD ex_style = 0;
  CefString window_name;
  DWORD style = 0;
  CefRect bounds;
  CefWindowHandle parent_window = nullptr;
  void* menu = nullptr;
  int windowless_rendering_enabled = 0;
  int shared_texture_enabled = 0;
  int external_begin_frame_enabled = 0;
  // Filled in by the runtime once the window exists.
  CefWindowHandle window = nullptr;
  cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_DEFAULT;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_WIN_H_
