// Messages between the browser process and the renderer processes.

#ifndef CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_
#define CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_

#include "include/cef_base.h"
#include "include/internal/cef_string.h"

class CefProcessMessage : public virtual CefBaseRefCounted {
 public:
  virtual CefString GetName() = 0;
};

#endif  // CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_
