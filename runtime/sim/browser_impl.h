// A browser of the sim engine: its client, frames and window, and where it
// stands in its life. The runtime holds one reference from creation until
// the browser has closed.

#ifndef TESSERA_RUNTIME_SIM_BROWSER_IMPL_H_
#define TESSERA_RUNTIME_SIM_BROWSER_IMPL_H_

#include <memory>
#include <string>
#include <vector>

#include "cef_browser.h"
#include "cef_client.h"
#include "cef_sim_records.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class BrowserViewImpl;
class FrameImpl;

class BrowserImpl : public CefBrowser, public Tracked<ObjectKind::kBrowser> {
 public:
  enum class CloseState {
    kOpen,
    // Close started; DoClose not asked yet.
    kClosePending,
    // DoClose answered: the browser's window may now close.
    kCloseAllowed,
    kClosed,
  };

  struct Params {
    CefRefPtr<CefClient> client;
    std::string url;
    CefBrowserSettings settings;
    // As asked; the default style resolves to Chrome.
    cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_DEFAULT;
    // Exactly one of the two: the browser view or the native window.
    BrowserViewImpl* view = nullptr;
    std::shared_ptr<WindowRecord> native_window;
    bool is_popup = false;
    bool is_devtools = false;
    int opener_id = 0;
  };

  // A new open browser with its main frame, registered with the runtime.
  // No callback is made yet.
  static CefRefPtr<BrowserImpl> Create(Params params);

  BrowserImpl(const BrowserImpl&) = delete;
  BrowserImpl& operator=(const BrowserImpl&) = delete;

  // CefBrowser (UI thread, except GetIdentifier, IsSame and IsPopup):
  bool IsValid() override;
  CefRefPtr<CefBrowserHost> GetHost() override;
  bool IsLoading() override;
  void Reload() override;
  void StopLoad() override;
  int GetIdentifier() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;

  int id() const { return id_; }
  BrowserRecord& record() { return *record_; }
  CefRefPtr<CefClient> client() const { return client_; }
  const CefBrowserSettings& settings() const { return settings_; }
  cef_runtime_style_t runtime_style() const { return runtime_style_; }
  BrowserViewImpl* view() const { return view_; }
  const std::shared_ptr<WindowRecord>& native_window() const {
    return native_window_;
  }
  // The handle of the top-level window that shows the browser, or null.
  HWND WindowHandle() const;

  CloseState close_state() const { return close_state_; }
  void set_close_state(CloseState state) { close_state_ = state; }
  bool IsOpen() const { return close_state_ != CloseState::kClosed; }

  // Frames by index; null when the frame is gone.
  FrameImpl* frame(int index) const;
  FrameImpl* main_frame() const { return frame(0); }
  FrameImpl* AddFrame(int parent, const std::string& name);
  // Detaches every frame below `parent`, depth first.
  void DetachFramesBelow(int parent);

  // The client's handlers, asked for each time as the runtime does.
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler() const;
  CefRefPtr<CefLoadHandler> LoadHandler() const;
  CefRefPtr<CefDisplayHandler> DisplayHandler() const;
  CefRefPtr<CefFocusHandler> FocusHandler() const;
  CefRefPtr<CefKeyboardHandler> KeyboardHandler() const;
  CefRefPtr<CefContextMenuHandler> ContextMenuHandler() const;

  // Drops the frames, the client and the view, once the browser has closed
  // or the runtime shuts down.
  void Detach();

 private:
  BrowserImpl(int id, Params params, std::shared_ptr<BrowserRecord> record);
  ~BrowserImpl() override;

  const int id_;
  const bool is_popup_;
  const std::shared_ptr<BrowserRecord> record_;
  CefRefPtr<CefClient> client_;
  const CefBrowserSettings settings_;
  const cef_runtime_style_t runtime_style_;
  BrowserViewImpl* view_;
  const std::shared_ptr<WindowRecord> native_window_;
  CloseState close_state_ = CloseState::kOpen;
  std::vector<CefRefPtr<FrameImpl>> frames_;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_BROWSER_IMPL_H_
