// A browser's navigations and loads, in one order for every engine. UI
// thread only.
//
// The gate: every change of a frame's document, whatever caused it (a
// link, a script, a form, a redirect hop, history, a reload, a popup loaded
// in place, a drop, the client's own loads), is put to Allow before its
// request leaves. The runtime refuses on its own what no client may let
// through, then asks the request handler's OnBeforeBrowse with the true
// initiator, user gesture and redirect flag. An engine reports what the
// page asked for and carries out the answer; it never asks the client
// itself.
//
// The runtime's own refusals, in both lockdown profiles and for every
// client:
// - a file: document only when the client loaded it itself;
// - a popup that the client loads in place (from OnBeforePopup, into the
//   opener's main frame) is the opener frame's navigation: only an http,
//   https or blob: address, only when that frame may navigate the top
//   frame, and with that frame as its initiator;
// - a drop from outside opens at most an http or https link, never a file
//   or any other kind of address.
//
// The load reports (Committed, Finished, Failed, LoadingChanged,
// TitleChanged) reach the load and display handlers in the order
// include/cef_load_handler.h gives.

#ifndef TESSERA_RUNTIME_CORE_NAVIGATION_H_
#define TESSERA_RUNTIME_CORE_NAVIGATION_H_

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/internal/cef_types.h"

namespace core {

class Browser;

// Who asked for a navigation.
enum class NavigationSource {
  // The client: CefFrame::LoadURL.
  kClient,
  // A frame of the page: a link, a script, a form, a refresh; and a popup
  // the client loads in place, which stays its opener frame's.
  kPage,
  // The page's session history: back and forward.
  kHistory,
  kReload,
  // Something dropped on the page from outside the window.
  kDrop,
};

// The frame whose document asked for a navigation, as far as the engine can
// tell.
struct Initiator {
  // Its document's address; empty when unknown.
  std::string url;
  // False for a sandboxed frame without the right to navigate the top frame.
  bool may_navigate_top = true;
};

struct NavigationFacts {
  // The frame whose document would change.
  CefRefPtr<CefFrame> frame;
  std::string url;
  std::string method = "GET";
  NavigationSource source = NavigationSource::kPage;
  Initiator initiator;
  bool user_gesture = false;
  bool is_redirect = false;
  bool is_form_submission = false;
  // A popup the client loads in place.
  bool is_popup_in_place = false;
};

// A load report as an engine may record it.
enum class LoadReport { kStart, kEnd, kError };

class Navigation {
 public:
  explicit Navigation(Browser& browser);
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // What the client's CefFrame::LoadURL(`url`) on `frame` is: the client's
  // own load, or, inside OnBeforePopup for the main frame, the popup's
  // opener frame's navigation.
  NavigationFacts FromClient(CefRefPtr<CefFrame> frame,
                             const std::string& url) const;

  // The gate. `headers` are the request's as the engine would send them.
  // False: refused, and already reported (OnLoadError with ERR_ABORTED);
  // the engine sends nothing and leaves the frame as it is.
  bool Allow(const NavigationFacts& navigation,
             const CefRequest::HeaderMap& headers);

  // The engine's reports.
  void LoadingChanged(bool loading, bool can_go_back, bool can_go_forward);
  // `frame`'s new document arrived; the engine already gives it `url`.
  void Committed(CefRefPtr<CefFrame> frame, const std::string& url);
  void Finished(CefRefPtr<CefFrame> frame, int http_status);
  void Failed(CefRefPtr<CefFrame> frame,
              cef_errorcode_t error,
              const std::string& error_text,
              const std::string& url);
  void TitleChanged(const std::string& title);
  // The page's process has ended: a load it was running ends unreported,
  // and the loading state settles (once) with the history as it stands.
  void EndPage();

  bool loading() const { return loading_; }

  // While it lives, the browser's life span handler is deciding a popup that
  // `initiator` asked for: a load the client starts in the main frame
  // meanwhile is that popup, loaded in place.
  class PopupDecision {
   public:
    PopupDecision(Navigation& navigation,
                  const Initiator& initiator,
                  bool user_gesture);
    ~PopupDecision();
    PopupDecision(const PopupDecision&) = delete;
    PopupDecision& operator=(const PopupDecision&) = delete;

   private:
    Navigation& navigation_;
  };

 private:
  struct PendingPopup {
    Initiator initiator;
    bool user_gesture = false;
  };

  // Why the runtime refuses `navigation` whatever the client says, or
  // nothing.
  std::optional<std::string> RuntimeRefusal(
      const NavigationFacts& navigation) const;
  void Refuse(const NavigationFacts& navigation, const std::string& why);

  Browser& browser_;
  // Delivers a settled loading state the engine reported before the main
  // frame's load had ended.
  void FlushSettled();

  bool loading_ = false;
  bool can_go_back_ = false;
  bool can_go_forward_ = false;
  // An allowed main-frame navigation has not ended (OnLoadEnd or
  // OnLoadError) yet.
  bool main_load_open_ = false;
  // The engine said loading ended before that; these are its history flags.
  std::optional<std::pair<bool, bool>> settled_early_;
  std::string title_;
  std::optional<PendingPopup> popup_;
  // How the navigation each frame (by identifier) was last allowed came
  // about, for its OnLoadStart.
  std::map<std::string, cef_transition_type_t> transitions_;
};

}  // namespace core

#endif  // TESSERA_RUNTIME_CORE_NAVIGATION_H_
