/*
 * Builds expected call sequences as plain strings, each "name: call", in the order a recording
 * must show them. The builders share no state: they append entries according to which names are
 * empty, and PopupOpened assembles its result from WindowCreated and BrowserCreated through Join.
 * Lines turns a finished sequence into text for comparison, so a changed word or a swapped entry
 * here changes what the cases expect.
 */
#include "tests/conformance/sequences.h"

Sequence Join(std::initializer_list<Sequence> parts) {
  Sequence joined;
  for (const Sequence& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

std::string Lines(const Sequence& sequence) {
  std::string text;
  for (const std::string& entry : sequence)
    text += entry + "\n";
  return text;
}

Sequence WindowCreated(const std::string& window,
                       const std::string& view,
                       bool with_initial_bounds) {
  Sequence calls = {
      window + ": GetWindowRuntimeStyle", window + ": GetInitialShowState",
      window + ": GetParentWindow",       window + ": GetInitialBounds",
      window + ": IsFrameless",           window + ": CanResize",
      window + ": CanMaximize",           window + ": CanMinimize",
  };
  // The preferred size is expected only for a window that gave no initial bounds.
  if (!with_initial_bounds)
    calls.push_back(window + ": GetPreferredSize");
  calls.push_back(window + ": OnWindowCreated");
  if (!view.empty()) {
    calls.push_back(view + ": OnParentViewChanged added");
    calls.push_back(view + ": OnWindowChanged added");
  }
  calls.push_back(window + ": OnChildViewChanged added");
  return calls;
}

Sequence BrowserCreated(const std::string& browser, const std::string& view) {
  Sequence calls = {browser + ": OnAfterCreated"};
  if (!view.empty())
    calls.push_back(view + ": OnBrowserCreated");
  return calls;
}

Sequence WindowDestroyed(const std::string& window,
                         const std::string& view,
                         const std::string& browser) {
  Sequence calls;
  if (!window.empty())
    calls.push_back(window + ": OnWindowClosing");
  if (!view.empty())
    calls.push_back(view + ": OnBrowserDestroyed");
  // Added whatever the other names are, so `browser` must not be empty.
  calls.push_back(browser + ": OnBeforeClose");
  // The view leaves in the reverse of WindowCreated's order: window first, then parent.
  if (!view.empty()) {
    calls.push_back(view + ": OnWindowChanged removed");
    calls.push_back(view + ": OnParentViewChanged removed");
  }
  if (!window.empty()) {
    calls.push_back(window + ": OnChildViewChanged removed");
    calls.push_back(window + ": OnWindowDestroyed");
  }
  return calls;
}

Sequence PopupOpened(const std::string& popup_view,
                     const std::string& popup_window,
                     bool default_client) {
  const std::string popup = default_client ? "popup (default client)" : "popup";
  const bool placed = !popup_window.empty();
  // Stays empty when both names are empty, and Join then adds nothing for it.
  Sequence view_added;
  if (placed) {
    view_added = WindowCreated(popup_window, popup_view);
  } else if (!popup_view.empty()) {
    // The runtime's own window records no calls, which leaves just the view's two.
    view_added = {popup_view + ": OnParentViewChanged added",
                  popup_view + ": OnWindowChanged added"};
  }
  // With both names empty and no default client this gives four entries: the three here, the last
  // ending in "-> false", then "popup: OnAfterCreated".
  return Join({
      {"main: OnBeforePopup, runtime's default window info -> false",
       std::string("view: GetDelegateForPopupBrowserView") +
           (default_client ? ", default client" : ""),
       std::string("view: OnPopupBrowserViewCreated -> ") +
           (placed ? "true" : "false")},
      view_added,
      BrowserCreated(popup, popup_view),
  });
}
