// Preference registration, offered to the application object at start-up.

#ifndef CEF_INCLUDE_CEF_PREFERENCE_H_
#define CEF_INCLUDE_CEF_PREFERENCE_H_

#include "include/cef_base.h"

enum cef_preferences_type_t {
  CEF_PREFERENCES_TYPE_GLOBAL = 0,
  CEF_PREFERENCES_TYPE_REQUEST_CONTEXT,
};

class CefPreferenceRegistrar {
 public:
  virtual ~CefPreferenceRegistrar() = default;
};

#endif  // CEF_INCLUDE_CEF_PREFERENCE_H_
