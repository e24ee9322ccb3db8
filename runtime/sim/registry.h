// The runtime's own references: the browsers that are open and the Views
// windows that exist, plus the records of every browser and window the
// engine ever made. UI thread only.

#ifndef TESSERA_RUNTIME_SIM_REGISTRY_H_
#define TESSERA_RUNTIME_SIM_REGISTRY_H_

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "cef_sim_records.h"
#include "include/internal/cef_ptr.h"

namespace core {
class Browser;
class Window;
}  // namespace core

namespace sim {

class BrowserImpl;

class Registry {
 public:
  static Registry& Get();

  // Cuts the links between the objects still registered and drops the
  // runtime's references to them, without any callback; their records
  // show them destroyed.
  void ReleaseAll();
  // Forgets the records as well, and starts ids from 1 again.
  void Reset();

  int NewViewId() { return ++last_view_id_; }
  int NewBrowserId() { return ++last_browser_id_; }
  // A new window record with its id and native handle.
  std::shared_ptr<WindowRecord> NewWindowRecord(bool is_views);
  std::shared_ptr<BrowserRecord> NewBrowserRecord(int id);

  void ForceNextRuntimeStyle(cef_runtime_style_t style) {
    forced_style_ = style;
  }
  // The style a new browser gets when it asked for `requested`.
  cef_runtime_style_t TakeRuntimeStyle(cef_runtime_style_t requested);

  void AddBrowser(CefRefPtr<BrowserImpl> browser);
  void RemoveBrowser(int id);
  BrowserImpl* FindBrowser(int id) const;
  // In the order of creation.
  std::vector<CefRefPtr<core::Browser>> OpenBrowsers() const;

  // The Views windows that are not destroyed; the runtime core holds them.
  void AddWindow(int id, core::Window* window);
  void RemoveWindow(int id);
  core::Window* FindWindow(int id) const;

  const std::vector<std::shared_ptr<BrowserRecord>>& browser_records() const {
    return browser_records_;
  }
  const std::vector<std::shared_ptr<WindowRecord>>& window_records() const {
    return window_records_;
  }
  std::shared_ptr<BrowserRecord> FindBrowserRecord(int id) const;
  std::shared_ptr<WindowRecord> FindWindowRecord(int id) const;
  // A window that exists (not destroyed) with this handle, or null.
  std::shared_ptr<WindowRecord> FindWindowByHandle(HWND handle) const;

 private:
  Registry() = default;

  int last_view_id_ = 0;
  int last_browser_id_ = 0;
  std::optional<cef_runtime_style_t> forced_style_;
  std::map<int, CefRefPtr<BrowserImpl>> open_browsers_;
  std::map<int, core::Window*> windows_;
  std::vector<std::shared_ptr<BrowserRecord>> browser_records_;
  std::vector<std::shared_ptr<WindowRecord>> window_records_;
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_REGISTRY_H_
