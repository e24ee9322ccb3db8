// The message in which the UI process hands the web-process extension the
// header entries that every request is to carry. Shared by both sides; it
// needs nothing but GLib.

#ifndef TESSERA_RUNTIME_WEBKIT_EXTENSION_REQUEST_HEADERS_MESSAGE_H_
#define TESSERA_RUNTIME_WEBKIT_EXTENSION_REQUEST_HEADERS_MESSAGE_H_

namespace wk {

// A user message of this name carries the complete set, which replaces the
// one before; the extension's initialisation data is the current set.
inline constexpr char kRequestHeadersMessage[] = "tessera-request-headers";
// Name and value pairs in order, both UTF-8.
inline constexpr char kRequestHeadersType[] = "a(ss)";

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_EXTENSION_REQUEST_HEADERS_MESSAGE_H_
