/*
 * Turns the calls the runtime makes on a client, a window delegate and a browser view delegate
 * into lines of text in one shared list, so that calls on different objects keep their order among
 * each other. A handler builds its line from its arguments and the answer it gives, and the
 * object's own Add puts a name in front and hands it to the recorder, which appends it under a
 * lock. The answers that vary come from small structs copied at construction. A single application
 * object holds the current default client, which the browser view delegate uses to tell whose
 * client a popup got. Delegates made for popups write into their opener's recorder.
 */
#include "tests/conformance/recording.h"

#include <cstdio>
#include <utility>

namespace {

const char* AddedOrRemoved(bool added) {
  return added ? "added" : "removed";
}

const char* TrueOrFalse(bool value) {
  return value ? "true" : "false";
}

// Lower case and without padding: 65 becomes "0x41". The buffer has room for "0x", the 16 digits
// of a 64-bit value and the final null.
std::string Hex(unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof(text), "0x%lx", value);
  return text;
}

// The window information a popup starts from: an overlapped, visible
// window of default size, in the opener's runtime style.
CefWindowInfo RuntimePopupDefaults(CefRefPtr<CefBrowser> opener) {
  CefWindowInfo info;
  info.style =
      WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
  info.bounds =
      CefRect(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  // Taken from the opener rather than fixed, so that a popup that merely inherits its opener's
  // style does not count as a difference.
  info.runtime_style = opener->GetHost()->GetRuntimeStyle();
  return info;
}

// Names the fields that differ from `defaults`, so that a failure shows
// what the engine filled in.
std::string DescribeWindowInfo(const CefWindowInfo& info,
                               const CefWindowInfo& defaults) {
  std::string text;
  // Appends one "name value" pair and puts a comma only between pairs. Changed bounds and a parent
  // together read "bounds 10,20 800x600, parent_window set".
  auto field = [&text](const std::string& name, const std::string& value) {
    text += (text.empty() ? "" : ", ") + name + " " + value;
  };
  if (info.style != defaults.style)
    field("style", Hex(info.style));
  if (info.ex_style != defaults.ex_style)
    field("ex_style", Hex(info.ex_style));
  if (info.window_name != defaults.window_name)
    field("window_name", info.window_name.ToString());
  // One differing number is enough to print all four, as "x,y widthxheight", since a single
  // coordinate says little about where the window went.
  if (info.bounds.x != defaults.bounds.x ||
      info.bounds.y != defaults.bounds.y ||
      info.bounds.width != defaults.bounds.width ||
      info.bounds.height != defaults.bounds.height) {
    field("bounds", std::to_string(info.bounds.x) + "," +
                        std::to_string(info.bounds.y) + " " +
                        std::to_string(info.bounds.width) + "x" +
                        std::to_string(info.bounds.height));
  }
  // Only whether there is a parent is written: a window handle's value changes from run to run and
  // could not stand in an expected sequence.
  if (info.parent_window != defaults.parent_window)
    field("parent_window", info.parent_window ? "set" : "none");
  if (info.runtime_style != defaults.runtime_style)
    field("runtime_style", std::to_string(info.runtime_style));
  // These share one remark, written once however many of them differ. It tells that something
  // changed, not which field.
  if (info.windowless_rendering_enabled !=
          defaults.windowless_rendering_enabled ||
      info.shared_texture_enabled != defaults.shared_texture_enabled ||
      info.external_begin_frame_enabled !=
          defaults.external_begin_frame_enabled ||
      info.menu != defaults.menu || info.window != defaults.window) {
    field("other fields", "changed");
  }
  // With no difference the text is a fixed phrase, which an expected sequence can name without
  // listing any styles or sizes.
  return text.empty() ? "runtime's default window info"
                      : "window info differs: " + text;
}

// The switch has no default, which lets a compiler point out an enumerator without a case. A value
// outside the list falls through to "unknown".
const char* KeyEventTypeName(cef_key_event_type_t type) {
  switch (type) {
    case KEYEVENT_RAWKEYDOWN:
      return "RAWKEYDOWN";
    case KEYEVENT_KEYDOWN:
      return "KEYDOWN";
    case KEYEVENT_KEYUP:
      return "KEYUP";
    case KEYEVENT_CHAR:
      return "CHAR";
  }
  return "unknown";
}

}  // namespace

// The parts come in a fixed order, type, key code, shift, control, alt, character, so equal events
// give equal text. A CHAR event with key code 0x41, shift held and character 0x41 reads "CHAR 0x41
// shift char 0x41".
std::string DescribeKey(const CefKeyEvent& event) {
  std::string text = std::string(KeyEventTypeName(event.type)) + " " +
                     Hex(static_cast<unsigned long>(event.windows_key_code));
  // Lock keys and the left and right flags depend on the keyboard's state
  // and the engine's reading of it; these three are the key's meaning.
  if (event.modifiers & EVENTFLAG_SHIFT_DOWN)
    text += " shift";
  if (event.modifiers & EVENTFLAG_CONTROL_DOWN)
    text += " control";
  if (event.modifiers & EVENTFLAG_ALT_DOWN)
    text += " alt";
  // A character that comes with a key-up is dropped even when it is set, and a zero one is dropped
  // for every type, so neither can make two records differ.
  if (event.type != KEYEVENT_KEYUP && event.character != 0)
    text += " char " + Hex(event.character);
  return text;
}

// Must run on the UI thread: built on another one, the recorder would mark every line that the UI
// thread adds.
Recorder::Recorder() : ui_thread_(std::this_thread::get_id()) {}

// A call from the wrong thread is still recorded, with a remark at its end, so it shows up as a
// mismatch in the compared lines instead of being lost. The thread id is const and can be read
// before the lock is taken.
void Recorder::Add(const std::string& who, const std::string& what) {
  // Every call recorded here belongs on the UI thread.
  const bool off_ui_thread = std::this_thread::get_id() != ui_thread_;
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(who + ": " + what +
                     (off_ui_thread ? " (off the UI thread)" : ""));
}

// Returns a copy made under the lock, so the caller can go through it while further calls are
// being added.
std::vector<std::string> Recorder::Entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_;
}

// The prefix covers the name too: "main: OnBeforeClose" finds the main browser's line, also with
// the thread remark after it, but not the popup's. An empty prefix matches as soon as there is one
// entry.
bool Recorder::HasEntryStartingWith(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& entry : entries_) {
    if (entry.starts_with(prefix))
      return true;
  }
  return false;
}

// The script is copied, so changing the caller's struct afterwards does not change what this
// client answers.
RecordingClient::RecordingClient(std::shared_ptr<Recorder> recorder,
                                 ClientScript script,
                                 std::string label)
    : recorder_(std::move(recorder)),
      script_(script),
      label_(std::move(label)) {}

void RecordingClient::Add(CefRefPtr<CefBrowser> browser,
                          const std::string& what) {
  // The label follows the name directly and brings its own space: " two" gives "main two:
  // OnAfterCreated". A null browser is recorded as "main".
  recorder_->Add((browser && browser->IsPopup() ? "popup" : "main") + label_,
                 what);
}

void RecordingClient::AddLoad(CefRefPtr<CefBrowser> browser,
                              const std::string& what) {
  // The flag is read on every call, so loads reported before RecordLoads leave no line and are not
  // added later.
  if (recorder_->loads_recorded())
    Add(browser, what);
}

namespace {

// One object is both the application and its browser process handler. The runtime asks it for the
// default client through GetDefaultClient, so a case can change the answer without initialising
// the runtime again.
class ConformanceAppImpl : public CefApp, public CefBrowserProcessHandler {
 public:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override {
    return this;
  }
  CefRefPtr<CefClient> GetDefaultClient() override { return default_client_; }

  void set_default_client(CefRefPtr<CefClient> client) {
    default_client_ = std::move(client);
  }

 private:
  // Holds a reference, so a case's client stays alive here until SetDefaultClient is called with
  // another client or with null.
  CefRefPtr<CefClient> default_client_;

  IMPLEMENT_REFCOUNTING(ConformanceAppImpl);
};

ConformanceAppImpl& TheApp() {
  // Lives as long as the process: the runtime may hold it until shutdown.
  static ConformanceAppImpl* const app = [] {
    auto* app = new ConformanceAppImpl();
    // The count of a new object starts at zero. Without this reference the last CefRefPtr to go
    // away would delete the object while the static pointer still names it. It is never released.
    app->AddRef();
    return app;
  }();
  return *app;
}

}  // namespace

CefRefPtr<CefApp> ConformanceApp() {
  return &TheApp();
}

void SetDefaultClient(CefRefPtr<CefClient> client) {
  TheApp().set_default_client(std::move(client));
}

// Goes through the same getter the runtime calls, so the comparison in
// GetDelegateForPopupBrowserView uses the very client the runtime would be given.
CefRefPtr<CefClient> DefaultClient() {
  return TheApp().GetDefaultClient();
}

bool RecordingClient::OnBeforePopup(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame,
                                    const CefString& target_url,
                                    const CefString& target_frame_name,
                                    WindowOpenDisposition target_disposition,
                                    bool user_gesture,
                                    const CefPopupFeatures& popupFeatures,
                                    CefWindowInfo& windowInfo,
                                    CefRefPtr<CefClient>& client,
                                    CefBrowserSettings& settings,
                                    CefRefPtr<CefDictionaryValue>& extra_info,
                                    bool* no_javascript_access) {
  // The client offered must be the opener's: the one asked right now.
  const char* offered = client.get() == this ? "" : ", another client offered";
  // Written before anything is changed, so the line shows what the runtime offered. An untouched
  // offer that is let through reads "main: OnBeforePopup, runtime's default window info -> false".
  Add(browser,
      std::string("OnBeforePopup, ") +
          DescribeWindowInfo(windowInfo, RuntimePopupDefaults(browser)) +
          offered + " -> " + TrueOrFalse(script_.cancel_popup));
  // Has to follow the record above: `client` refers to the runtime's own variable, and clearing it
  // first would be recorded as another client offered.
  if (script_.null_popup_client)
    client = nullptr;
  return script_.cancel_popup;
}

void RecordingClient::OnBeforeDevToolsPopup(
    CefRefPtr<CefBrowser> browser,
    CefWindowInfo& windowInfo,
    CefRefPtr<CefClient>& client,
    CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue>& extra_info,
    bool* use_default_window) {
  // Only the call is noted. The window info, client and default window flag stay as the runtime
  // passed them.
  Add(browser, "OnBeforeDevToolsPopup");
}

void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  Add(browser, "OnAfterCreated");
}

bool RecordingClient::DoClose(CefRefPtr<CefBrowser> browser) {
  // False: the runtime goes on to close the browser's window itself.
  Add(browser, "DoClose -> false");
  return false;
}

void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  Add(browser, "OnBeforeClose");
}

void RecordingClient::OnBeforeContextMenu(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefContextMenuParams> params,
    CefRefPtr<CefMenuModel> model) {
  // A menu that is empty from the start would make "nothing shown" prove
  // nothing.
  Add(browser, std::string("OnBeforeContextMenu with ") +
                   (model->GetCount() > 0 ? "items" : "no items"));
  // Comes after the count is recorded, so that the line tells of the menu as offered and not as
  // left by the script.
  if (script_.clear_menu)
    model->Clear();
}

bool RecordingClient::RunContextMenu(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefContextMenuParams> params,
    CefRefPtr<CefMenuModel> model,
    CefRefPtr<CefRunContextMenuCallback> callback) {
  // False: the runtime shows its own menu.
  Add(browser, "RunContextMenu -> false");
  return false;
}

bool RecordingClient::OnContextMenuCommand(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefContextMenuParams> params,
    int command_id,
    EventFlags event_flags) {
  Add(browser, "OnContextMenuCommand " + std::to_string(command_id));
  // False leaves the command to the runtime, which carries out its own items.
  return false;
}

void RecordingClient::OnContextMenuDismissed(CefRefPtr<CefBrowser> browser,
                                             CefRefPtr<CefFrame> frame) {
  Add(browser, "OnContextMenuDismissed");
}

bool RecordingClient::OnPreKeyEvent(CefRefPtr<CefBrowser> browser,
                                    const CefKeyEvent& event,
                                    CefEventHandle os_event,
                                    bool* is_keyboard_shortcut) {
  // Key code and type must both match. With consume_key 0x41 and the default type, the RAWKEYDOWN
  // is consumed while the KEYUP of the same key still goes on. The test for 0 keeps a script that
  // names no key from consuming an event whose key code is 0.
  const bool consume = script_.consume_key != 0 &&
                       event.windows_key_code == script_.consume_key &&
                       event.type == script_.consume_key_type;
  Add(browser,
      "OnPreKeyEvent " + DescribeKey(event) + " -> " + TrueOrFalse(consume));
  return consume;
}

bool RecordingClient::OnKeyEvent(CefRefPtr<CefBrowser> browser,
                                 const CefKeyEvent& event,
                                 CefEventHandle os_event) {
  Add(browser, "OnKeyEvent " + DescribeKey(event) + " -> false");
  // False reports the key as not handled, so the runtime can still act on it.
  return false;
}

void RecordingClient::OnLoadingStateChange(CefRefPtr<CefBrowser> browser,
                                           bool isLoading,
                                           bool canGoBack,
                                           bool canGoForward) {
  // Whether the browser can go back or forward is left out of the line.
  AddLoad(browser, std::string("OnLoadingStateChange ") +
                       (isLoading ? "loading" : "done"));
}

void RecordingClient::OnLoadStart(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  TransitionType transition_type) {
  AddLoad(browser, "OnLoadStart");
}

void RecordingClient::OnLoadError(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  ErrorCode errorCode,
                                  const CefString& errorText,
                                  const CefString& failedUrl) {
  AddLoad(browser, "OnLoadError " + std::to_string(errorCode));
}

void RecordingClient::OnLoadEnd(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                int httpStatusCode) {
  // Set whether or not loads are being recorded, so a case can wait for its page without load
  // lines in its sequence. Loads in popups and subframes do not count, and once set the flag stays
  // set.
  if (!browser->IsPopup() && frame && frame->IsMain())
    main_page_loaded_ = true;
  AddLoad(browser, "OnLoadEnd");
}

RecordingWindowDelegate::RecordingWindowDelegate(
    std::shared_ptr<Recorder> recorder,
    std::string name,
    CefRefPtr<CefBrowserView> view,
    Options options)
    : recorder_(std::move(recorder)),
      name_(std::move(name)),
      view_(std::move(view)),
      options_(options) {}

void RecordingWindowDelegate::Add(const std::string& what) {
  recorder_->Add(name_, what);
}

CefSize RecordingWindowDelegate::GetPreferredSize(CefRefPtr<CefView> view) {
  Add("GetPreferredSize");
  return CefSize(800, 600);
}

void RecordingWindowDelegate::OnParentViewChanged(CefRefPtr<CefView> view,
                                                  bool added,
                                                  CefRefPtr<CefView> parent) {
  Add(std::string("OnParentViewChanged ") + AddedOrRemoved(added));
}

void RecordingWindowDelegate::OnChildViewChanged(CefRefPtr<CefView> view,
                                                 bool added,
                                                 CefRefPtr<CefView> child) {
  // Compares identity, not kind. A null child, or any child reported after OnWindowDestroyed has
  // dropped the view, gets the remark as well.
  const bool own_view = child && view_ && child.get() == view_.get();
  Add(std::string("OnChildViewChanged ") + AddedOrRemoved(added) +
      (own_view ? "" : " (not its browser view)"));
}

void RecordingWindowDelegate::OnWindowChanged(CefRefPtr<CefView> view,
                                              bool added) {
  Add(std::string("OnWindowChanged ") + AddedOrRemoved(added));
}

void RecordingWindowDelegate::OnWindowCreated(CefRefPtr<CefWindow> window) {
  // Recorded before the view is added and the window shown, so calls the runtime makes in response
  // to those steps come after this line. The window is also stored first, so window() already
  // answers during them, and it is shown only once it has its content.
  Add("OnWindowCreated");
  window_ = window;
  window->AddChildView(view_);
  window->Show();
}

void RecordingWindowDelegate::OnWindowClosing(CefRefPtr<CefWindow> window) {
  Add("OnWindowClosing");
}

void RecordingWindowDelegate::OnWindowDestroyed(CefRefPtr<CefWindow> window) {
  Add("OnWindowDestroyed");
  // The window holds this delegate; holding the window or its view back
  // would keep them all alive.
  window_ = nullptr;
  // From here on CanClose finds no view and has no browser to ask.
  view_ = nullptr;
}

CefRefPtr<CefWindow> RecordingWindowDelegate::GetParentWindow(
    CefRefPtr<CefWindow> window,
    bool* is_menu,
    bool* can_activate_menu) {
  Add("GetParentWindow");
  // Null makes this a window of its own, without a parent.
  return nullptr;
}

CefRect RecordingWindowDelegate::GetInitialBounds(CefRefPtr<CefWindow> window) {
  Add("GetInitialBounds");
  return options_.initial_bounds;
}

cef_show_state_t RecordingWindowDelegate::GetInitialShowState(
    CefRefPtr<CefWindow> window) {
  Add("GetInitialShowState");
  return options_.show_state;
}

bool RecordingWindowDelegate::IsFrameless(CefRefPtr<CefWindow> window) {
  Add("IsFrameless");
  return false;
}

// Like the two answers after it, a plain yes. What matters is the line, which shows when the
// runtime asks.
bool RecordingWindowDelegate::CanResize(CefRefPtr<CefWindow> window) {
  Add("CanResize");
  return true;
}

bool RecordingWindowDelegate::CanMaximize(CefRefPtr<CefWindow> window) {
  Add("CanMaximize");
  return true;
}

bool RecordingWindowDelegate::CanMinimize(CefRefPtr<CefWindow> window) {
  Add("CanMinimize");
  return true;
}

// TryCloseBrowser starts the browser's close if none is under way and returns false while it is
// pending. A first request is therefore typically recorded as "CanClose -> false" and the window
// stays; a request made once the browser is ready to go gets true.
bool RecordingWindowDelegate::CanClose(CefRefPtr<CefWindow> window) {
  bool can_close = true;
  if (options_.close_with_browser) {
    CefRefPtr<CefBrowser> browser = view_ ? view_->GetBrowser() : nullptr;
    // Without a view or a browser there is nothing to wait for, so the window may close.
    can_close = !browser || browser->GetHost()->TryCloseBrowser();
  }
  // Written after TryCloseBrowser, because the line holds its answer. Calls the runtime makes from
  // inside TryCloseBrowser therefore stand before this line.
  Add(std::string("CanClose -> ") + TrueOrFalse(can_close));
  return can_close;
}

bool RecordingWindowDelegate::OnKeyEvent(CefRefPtr<CefWindow> window,
                                         const CefKeyEvent& event) {
  Add("OnKeyEvent " + DescribeKey(event) + " -> false");
  return false;
}

cef_runtime_style_t RecordingWindowDelegate::GetWindowRuntimeStyle() {
  Add("GetWindowRuntimeStyle");
  return CEF_RUNTIME_STYLE_DEFAULT;
}

RecordingBrowserViewDelegate::RecordingBrowserViewDelegate(
    std::shared_ptr<Recorder> recorder,
    std::string name,
    PopupScript popup_script)
    : recorder_(std::move(recorder)),
      name_(std::move(name)),
      popup_script_(popup_script) {}

void RecordingBrowserViewDelegate::Add(const std::string& what) {
  recorder_->Add(name_, what);
}

void RecordingBrowserViewDelegate::OnParentViewChanged(
    CefRefPtr<CefView> view,
    bool added,
    CefRefPtr<CefView> parent) {
  // AsPanel gives null for a view that is not a panel, so it has to be tested before AsWindow is
  // called on it. A null parent counts as not a window.
  const bool parent_is_window =
      parent && parent->AsPanel() && parent->AsPanel()->AsWindow();
  Add(std::string("OnParentViewChanged ") + AddedOrRemoved(added) +
      (parent_is_window ? "" : " (parent is not a window)"));
}

void RecordingBrowserViewDelegate::OnChildViewChanged(
    CefRefPtr<CefView> view,
    bool added,
    CefRefPtr<CefView> child) {
  Add(std::string("OnChildViewChanged ") + AddedOrRemoved(added));
}

void RecordingBrowserViewDelegate::OnWindowChanged(CefRefPtr<CefView> view,
                                                   bool added) {
  Add(std::string("OnWindowChanged ") + AddedOrRemoved(added));
}

void RecordingBrowserViewDelegate::OnBrowserCreated(
    CefRefPtr<CefBrowserView> browser_view,
    CefRefPtr<CefBrowser> browser) {
  Add("OnBrowserCreated");
}

void RecordingBrowserViewDelegate::OnBrowserDestroyed(
    CefRefPtr<CefBrowserView> browser_view,
    CefRefPtr<CefBrowser> browser) {
  Add("OnBrowserDestroyed");
}

CefRefPtr<CefBrowserViewDelegate>
RecordingBrowserViewDelegate::GetDelegateForPopupBrowserView(
    CefRefPtr<CefBrowserView> browser_view,
    const CefBrowserSettings& settings,
    CefRefPtr<CefClient> client,
    bool is_devtools) {
  // The cases never choose another client for a popup; a null one left
  // by OnBeforePopup stands for the application's default client.
  CefRefPtr<CefBrowser> opener = browser_view->GetBrowser();
  // Null when the view has no browser. A client that is set can then only be named as the default
  // one or as another.
  CefRefPtr<CefClient> opener_client =
      opener ? opener->GetHost()->GetClient() : nullptr;
  // The order of the tests matters. Null comes first, as it would otherwise equal a missing opener
  // or default client. The opener's comes next and adds nothing to the line, even if the same
  // client is also the default one.
  const char* whose = !client                               ? ", no client"
                      : client.get() == opener_client.get() ? ""
                      : client.get() == DefaultClient().get()
                          ? ", default client"
                          : ", another client";
  Add(std::string("GetDelegateForPopupBrowserView") + whose +
      (is_devtools ? ", devtools" : ""));
  if (!popup_script_.give_delegate)
    return nullptr;
  // The new delegate shares the recorder but gets the default PopupScript: for popups of the popup
  // it again hands out a delegate, but does not place them in a window of its own.
  return new RecordingBrowserViewDelegate(recorder_, "popup view");
}

bool RecordingBrowserViewDelegate::OnPopupBrowserViewCreated(
    CefRefPtr<CefBrowserView> browser_view,
    CefRefPtr<CefBrowserView> popup_browser_view,
    bool is_devtools) {
  // Written before the window is made, so this line, with the answer already in it, precedes those
  // of the popup window.
  Add(std::string("OnPopupBrowserViewCreated") +
      (is_devtools ? ", devtools" : "") + " -> " +
      TrueOrFalse(popup_script_.place_in_own_window));
  // Kept before the early return, so popup_view() works whether or not the view is placed. A later
  // popup replaces it.
  popup_view_ = popup_browser_view;
  // False leaves it to the runtime to give the popup's view a window.
  if (!popup_script_.place_in_own_window)
    return false;
  // Stored before the window is created, so the delegate can already be reached during the calls
  // that creation makes. The default options make this window wait for its browser when it closes.
  popup_window_delegate_ =
      new RecordingWindowDelegate(recorder_, "popup window", popup_browser_view,
                                  RecordingWindowDelegate::Options());
  CefWindow::CreateTopLevelWindow(popup_window_delegate_);
  return true;
}
