// A browser of the sim engine: the runtime core's browser with a simulated
// page (frames and their loads) and a record a test can read. The runtime
// holds one reference from creation until the browser has closed.

#ifndef TESSERA_RUNTIME_SIM_BROWSER_IMPL_H_
#define TESSERA_RUNTIME_SIM_BROWSER_IMPL_H_

#include <memory>
#include <string>
#include <vector>

#include "cef_sim_records.h"
#include "runtime/core/browser.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class FrameImpl;

class BrowserImpl : public core::Browser, public Tracked<ObjectKind::kBrowser> {
 public:
  // A new open browser with its main frame, registered with the runtime.
  // No callback is made yet. `native_window` is the record of the native
  // window that shows a browser without a view.
  static CefRefPtr<BrowserImpl> Create(
      core::BrowserParams params,
      std::shared_ptr<WindowRecord> native_window = nullptr);

  // CefBrowser, the page's part (UI thread):
  bool CanGoBack() override;
  void GoBack() override;
  bool CanGoForward() override;
  void GoForward() override;
  bool IsLoading() override;
  void Reload() override;
  void StopLoad() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  CefRefPtr<CefFrame> GetFocusedFrame() override;

  // CefBrowserHost:
  CefWindowHandle GetOpenerWindowHandle() override;

  BrowserRecord& record() { return *record_; }
  const std::shared_ptr<WindowRecord>& native_window() const {
    return native_window_;
  }

  // Frames by index; null when the frame is gone.
  FrameImpl* frame(int index) const;
  FrameImpl* main_frame() const { return frame(0); }
  FrameImpl* AddFrame(int parent, const std::string& name);
  // Detaches every frame below `parent`, depth first.
  void DetachFramesBelow(int parent);

  // Drops the frames, the client and the view when the runtime shuts down.
  void Detach();

  // The main frame committed `url`, brought by a navigation from `source`.
  void CommitHistory(const std::string& url, core::NavigationSource source);

  // The runtime shows its own dialog for `kind` ("file chooser", "print").
  // The simulated user never answers it: it stays until the runtime
  // dismisses it.
  void ShowRuntimeDialog(const std::string& kind);

  // core::Browser:
  void RecordLoad(CefRefPtr<CefFrame> frame,
                  core::LoadReport report,
                  const std::string& detail) override;

 private:
  BrowserImpl(core::BrowserParams params,
              std::shared_ptr<BrowserRecord> record,
              std::shared_ptr<WindowRecord> native_window);
  ~BrowserImpl() override;

  void GoToHistoryEntry(int index);

  // core::Browser:
  void AskPageToClose() override;
  void DismissDialogs() override;
  void DropPage() override;
  void LoadInitialUrl() override;
  void FocusChanged(bool focused) override;
  CefWindowHandle NativeWindowHandle() override;
  void DestroyNativeWindow() override;
  void OnClosed() override;
  void LeavePageFullscreen() override;

  const std::shared_ptr<BrowserRecord> record_;
  const std::shared_ptr<WindowRecord> native_window_;
  std::vector<CefRefPtr<FrameImpl>> frames_;
  std::vector<std::string> history_;
  int history_index_ = -1;
  // The entry a history navigation under way goes to; -1 for none.
  int pending_history_index_ = -1;
  // The kinds of the runtime's dialogs on show, oldest first.
  std::vector<std::string> runtime_dialogs_;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_BROWSER_IMPL_H_
