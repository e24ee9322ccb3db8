#include "runtime/webkit/js_string.h"

#include <cstdio>

#include "include/internal/cef_string.h"

namespace wk {

std::string JsStringLiteral(const std::string& text) {
  const std::u16string units = CefString(text).ToString16();
  std::string literal = "\"";
  for (const char16_t unit : units) {
    if (unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\\') {
      literal += static_cast<char>(unit);
    } else {
      // Six characters and the terminator take seven of these bytes.
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x",
                    static_cast<unsigned>(unit));
      literal += escape;
    }
  }
  return literal + "\"";
}

}  // namespace wk
