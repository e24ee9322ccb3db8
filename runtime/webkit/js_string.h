// Text put into a script the engine runs in a page.

#ifndef TESSERA_RUNTIME_WEBKIT_JS_STRING_H_
#define TESSERA_RUNTIME_WEBKIT_JS_STRING_H_

#include <string>

namespace wk {

// `text` (UTF-8) as a JavaScript string literal; everything beyond
// printable ASCII is escaped, line separators included.
std::string JsStringLiteral(const std::string& text);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_JS_STRING_H_
