#include "runtime/sim/browser_impl.h"

#include <utility>

#include "runtime/sim/browser_host_impl.h"
#include "runtime/sim/browser_view_impl.h"
#include "runtime/sim/event_log.h"
#include "runtime/sim/frame_impl.h"
#include "runtime/sim/navigator.h"
#include "runtime/sim/registry.h"
#include "runtime/sim/window_impl.h"

namespace sim {

CefRefPtr<BrowserImpl> BrowserImpl::Create(Params params) {
  Registry& registry = Registry::Get();
  params.runtime_style = registry.TakeRuntimeStyle(params.runtime_style);
  const int id = registry.NewBrowserId();
  auto record = registry.NewBrowserRecord(id);
  record->is_popup = params.is_popup;
  record->is_devtools = params.is_devtools;
  record->opener_id = params.opener_id;
  record->runtime_style = params.runtime_style;
  record->initial_url = params.url;
  if (params.native_window)
    record->window_id = params.native_window->id;

  CefRefPtr<BrowserImpl> browser =
      new BrowserImpl(id, std::move(params), std::move(record));
  browser->AddFrame(-1, std::string());
  registry.AddBrowser(browser);
  EventLog::Get().Add("browser " + std::to_string(id) + " created " +
                      browser->record().initial_url);
  return browser;
}

BrowserImpl::BrowserImpl(int id,
                         Params params,
                         std::shared_ptr<BrowserRecord> record)
    : id_(id),
      is_popup_(params.is_popup),
      record_(std::move(record)),
      client_(std::move(params.client)),
      settings_(std::move(params.settings)),
      runtime_style_(params.runtime_style),
      view_(params.view),
      native_window_(std::move(params.native_window)) {}

BrowserImpl::~BrowserImpl() = default;

bool BrowserImpl::IsValid() {
  // Still valid inside OnBeforeClose.
  return !record_->closed;
}

CefRefPtr<CefBrowserHost> BrowserImpl::GetHost() {
  return new BrowserHostImpl(this);
}

bool BrowserImpl::IsLoading() {
  for (const auto& frame : frames_) {
    if (frame && frame->load().in_progress)
      return true;
  }
  return false;
}

void BrowserImpl::Reload() {
  if (FrameImpl* main = main_frame(); main && !main->record().url.empty())
    Navigator::Load(main, main->record().url, /*user_gesture=*/false);
}

void BrowserImpl::StopLoad() {
  for (const auto& frame : frames_) {
    if (frame)
      Navigator::Cancel(frame.get());
  }
}

int BrowserImpl::GetIdentifier() {
  return id_;
}

bool BrowserImpl::IsSame(CefRefPtr<CefBrowser> that) {
  return that.get() == static_cast<CefBrowser*>(this);
}

bool BrowserImpl::IsPopup() {
  return is_popup_;
}

bool BrowserImpl::HasDocument() {
  FrameImpl* main = main_frame();
  return main && !main->record().url.empty();
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  return main_frame();
}

CefRefPtr<CefFrame> BrowserImpl::GetFocusedFrame() {
  return main_frame();
}

HWND BrowserImpl::WindowHandle() const {
  if (native_window_)
    return native_window_->destroyed ? nullptr : native_window_->handle;
  return view_ && view_->window() ? view_->window()->GetWindowHandle()
                                  : nullptr;
}

FrameImpl* BrowserImpl::frame(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= frames_.size())
    return nullptr;
  return frames_[index].get();
}

FrameImpl* BrowserImpl::AddFrame(int parent, const std::string& name) {
  const int index = static_cast<int>(frames_.size());
  FrameRecord frame_record;
  frame_record.index = index;
  frame_record.parent = parent;
  frame_record.name = name;
  record_->frames.push_back(std::move(frame_record));
  frames_.push_back(new FrameImpl(this, index, parent, name));
  return frames_.back().get();
}

void BrowserImpl::DetachFramesBelow(int parent) {
  for (auto& frame : frames_) {
    if (frame && frame->parent() == parent) {
      DetachFramesBelow(frame->index());
      frame->Detach();
      frame = nullptr;
    }
  }
}

CefRefPtr<CefLifeSpanHandler> BrowserImpl::LifeSpanHandler() const {
  return client_ ? client_->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> BrowserImpl::LoadHandler() const {
  return client_ ? client_->GetLoadHandler() : nullptr;
}

CefRefPtr<CefDisplayHandler> BrowserImpl::DisplayHandler() const {
  return client_ ? client_->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefFocusHandler> BrowserImpl::FocusHandler() const {
  return client_ ? client_->GetFocusHandler() : nullptr;
}

CefRefPtr<CefKeyboardHandler> BrowserImpl::KeyboardHandler() const {
  return client_ ? client_->GetKeyboardHandler() : nullptr;
}

CefRefPtr<CefContextMenuHandler> BrowserImpl::ContextMenuHandler() const {
  return client_ ? client_->GetContextMenuHandler() : nullptr;
}

void BrowserImpl::Detach() {
  close_state_ = CloseState::kClosed;
  DetachFramesBelow(-1);
  // Released outside the member, in case the client's destructor looks at
  // this browser.
  CefRefPtr<CefClient> client;
  client.swap(client_);
  view_ = nullptr;
}

}  // namespace sim
