// A frame of a sim browser's page, with the state of its current load.

#ifndef TESSERA_RUNTIME_SIM_FRAME_IMPL_H_
#define TESSERA_RUNTIME_SIM_FRAME_IMPL_H_

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "cef_sim_records.h"
#include "cef_sim_script.h"
#include "include/cef_frame.h"
#include "runtime/core/navigation.h"
#include "runtime/sim/live_objects.h"

namespace sim {

class BrowserImpl;

// UI thread only.
struct FrameLoad {
  // Bumped by every new load and every abort, so that late results of an
  // older load are recognised and dropped.
  uint64_t generation = 0;
  bool in_progress = false;
  std::string url;
  int status = 0;
  int pending_resources = 0;
  // What the load is, as the runtime's gate saw it; without the frame.
  core::NavigationFacts facts;
  // The script of the page the frame shows.
  Page page;
};

class FrameImpl : public CefFrame, public Tracked<ObjectKind::kFrame> {
 public:
  FrameImpl(CefRefPtr<BrowserImpl> browser,
            int index,
            int parent,
            std::string name);
  FrameImpl(const FrameImpl&) = delete;
  FrameImpl& operator=(const FrameImpl&) = delete;

  // CefFrame (any thread, except LoadURL: UI thread):
  bool IsValid() override;
  void LoadURL(const CefString& url) override;
  CefString GetURL() override;
  CefString GetName() override;
  CefString GetIdentifier() override;
  bool IsMain() override;
  bool IsFocused() override;
  CefRefPtr<CefFrame> GetParent() override;
  CefRefPtr<CefBrowser> GetBrowser() override;

  BrowserImpl* browser() const { return browser_.get(); }
  int index() const { return index_; }
  int parent() const { return parent_; }
  FrameRecord& record();
  FrameLoad& load() { return load_; }

  // The frame as the initiator of a navigation.
  core::Initiator AsInitiator();
  // Loaded sandboxed: scripts and popups, no navigation of the top frame.
  void set_sandboxed(bool sandboxed) { sandboxed_ = sandboxed; }

  // A load committed `url` with `document`.
  void Commit(const std::string& url, std::string document);
  void Detach();

 private:
  ~FrameImpl() override = default;

  const CefRefPtr<BrowserImpl> browser_;
  const int index_;
  const int parent_;
  const std::string name_;
  std::atomic<bool> detached_{false};
  bool sandboxed_ = false;
  // Read on any thread by GetURL.
  mutable std::mutex url_mutex_;
  std::string url_;
  FrameLoad load_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_FRAME_IMPL_H_
