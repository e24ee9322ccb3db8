/*
 * Tracks live objects and their history separately. Open browsers are held by reference and
 * existing windows by plain pointer, both looked up by id and dropped when they go. The records
 * outlive them, marked closed or destroyed, until Reset clears them. ReleaseAll empties the live
 * maps, detaches the objects and then marks whatever records were still open.
 */
#include "runtime/sim/registry.h"

#include <cstdint>
#include <string>
#include <utility>

#include "runtime/core/window.h"
#include "runtime/sim/browser_impl.h"
#include "runtime/sim/event_log.h"

namespace sim {

namespace {

// Handles are opaque to the shell; these only need to be distinct and
// never null.
HWND HandleForWindow(int id) {
  // Window ids start at 1, so the first handles are 0x10010 and 0x10020.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000 + id * 0x10));
}

}  // namespace

Registry& Registry::Get() {
  static Registry* const registry = new Registry();
  return *registry;
}

void Registry::ReleaseAll() {
  // Taken out first: cutting the links may release the last reference to
  // objects whose destructors look here.
  windows_.clear();
  // This local keeps the browsers alive through the Detach loop and gives up the references when
  // the function returns, after the records are marked.
  std::map<int, CefRefPtr<BrowserImpl>> browsers;
  browsers.swap(open_browsers_);
  core::Window::DetachAll();
  for (auto& [id, browser] : browsers)
    browser->Detach();
  // What was still open went away with the runtime.
  for (auto& record : window_records_) {
    // Records already marked are skipped, so a second call logs nothing for them.
    if (!record->destroyed) {
      record->destroyed = true;
      record->shown = false;
      EventLog::Get().Add("window " + std::to_string(record->id) +
                          " destroyed at shutdown");
    }
  }
  for (auto& record : browser_records_) {
    if (!record->closed) {
      record->closed = true;
      EventLog::Get().Add("browser " + std::to_string(record->id) +
                          " destroyed at shutdown");
    }
  }
}

void Registry::Reset() {
  // Must come before the records are cleared, since it walks them to log what was still open.
  ReleaseAll();
  last_view_id_ = 0;
  last_browser_id_ = 0;
  forced_style_.reset();
  browser_records_.clear();
  window_records_.clear();
}

std::shared_ptr<WindowRecord> Registry::NewWindowRecord(bool is_views) {
  auto record = std::make_shared<WindowRecord>();
  // The id is the record's position plus one: the third window gets 3. Records are not removed
  // singly, so ids stay unique until Reset.
  record->id = static_cast<int>(window_records_.size()) + 1;
  record->is_views = is_views;
  record->handle = HandleForWindow(record->id);
  window_records_.push_back(record);
  return record;
}

std::shared_ptr<BrowserRecord> Registry::NewBrowserRecord(int id) {
  auto record = std::make_shared<BrowserRecord>();
  record->id = id;
  browser_records_.push_back(record);
  return record;
}

cef_runtime_style_t Registry::TakeRuntimeStyle(cef_runtime_style_t requested) {
  // A forced style replaces one request and is then forgotten. The default style, whether forced
  // or requested, becomes the Chrome style.
  if (forced_style_) {
    requested = *forced_style_;
    forced_style_.reset();
  }
  return requested == CEF_RUNTIME_STYLE_DEFAULT ? CEF_RUNTIME_STYLE_CHROME
                                                : requested;
}

void Registry::AddBrowser(CefRefPtr<BrowserImpl> browser) {
  // Read before the move below, which empties `browser`.
  const int id = browser->id();
  open_browsers_[id] = std::move(browser);
}

void Registry::RemoveBrowser(int id) {
  // Declared outside the `if` so that the reference is released on return, after the entry is
  // gone. A destructor that looks here then finds the map without this browser.
  CefRefPtr<BrowserImpl> browser;
  if (auto it = open_browsers_.find(id); it != open_browsers_.end()) {
    browser = std::move(it->second);
    open_browsers_.erase(it);
  }
}

BrowserImpl* Registry::FindBrowser(int id) const {
  auto it = open_browsers_.find(id);
  // The pointer is borrowed; a caller that may close the browser needs a reference of its own.
  return it == open_browsers_.end() ? nullptr : it->second.get();
}

std::vector<CefRefPtr<core::Browser>> Registry::OpenBrowsers() const {
  std::vector<CefRefPtr<core::Browser>> browsers;
  // The map is sorted by id and ids only rise, which gives the order of creation. The copies hold
  // references, so the list stays usable if browsers close meanwhile.
  for (const auto& [id, browser] : open_browsers_)
    browsers.push_back(browser.get());
  return browsers;
}

void Registry::AddWindow(int id, core::Window* window) {
  // No reference is taken, so RemoveWindow must be called before the window is freed, or
  // FindWindow would return a dangling pointer.
  windows_[id] = window;
}

void Registry::RemoveWindow(int id) {
  windows_.erase(id);
}

core::Window* Registry::FindWindow(int id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second;
}

std::shared_ptr<BrowserRecord> Registry::FindBrowserRecord(int id) const {
  // Closed browsers are found too, as their records remain.
  for (const auto& record : browser_records_) {
    if (record->id == id)
      return record;
  }
  return nullptr;
}

std::shared_ptr<WindowRecord> Registry::FindWindowRecord(int id) const {
  for (const auto& record : window_records_) {
    if (record->id == id)
      return record;
  }
  return nullptr;
}

std::shared_ptr<WindowRecord> Registry::FindWindowByHandle(HWND handle) const {
  for (const auto& record : window_records_) {
    // The handle of a destroyed window counts as no window, so SetWindowTextW on it returns 0.
    if (record->handle == handle && !record->destroyed)
      return record;
  }
  return nullptr;
}

}  // namespace sim
