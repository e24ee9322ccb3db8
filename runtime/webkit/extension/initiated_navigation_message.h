// The message in which the UI process tells the web-process extension that
// a main-frame load it starts is a frame's navigation (a popup loaded in
// place), so that its request carries that frame's fetch metadata. Shared by
// both sides; it needs nothing but GLib.

#ifndef TESSERA_RUNTIME_WEBKIT_EXTENSION_INITIATED_NAVIGATION_MESSAGE_H_
#define TESSERA_RUNTIME_WEBKIT_EXTENSION_INITIATED_NAVIGATION_MESSAGE_H_

namespace wk {

inline constexpr char kInitiatedNavigationMessage[] =
    "tessera-initiated-navigation";
// The address the load requests, and its Sec-Fetch-Site as seen from the
// frame that asked: "same-origin", "same-site" or "cross-site".
inline constexpr char kInitiatedNavigationType[] = "(ss)";

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_EXTENSION_INITIATED_NAVIGATION_MESSAGE_H_
