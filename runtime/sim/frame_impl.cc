/*
 * Answers for a frame's identity and address, and hands the client's loads to the Navigator. The
 * address is kept twice: in url_ behind a mutex, for GetURL on any thread, and in the browser's
 * record, which AsInitiator reads. Commit must set both.
 */
#include "runtime/sim/frame_impl.h"

#include <utility>

#include "runtime/sim/browser_impl.h"
#include "runtime/sim/navigator.h"

namespace sim {

FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser,
                     int index,
                     int parent,
                     std::string name)
    : browser_(std::move(browser)),
      index_(index),
      parent_(parent),
      name_(std::move(name)) {}

bool FrameImpl::IsValid() {
  return !detached_.load();
}

void FrameImpl::LoadURL(const CefString& url) {
  // Once the browser is no longer open, the request is dropped without a failure.
  if (browser_->IsOpen())
    Navigator::Load(this,
                    browser_->navigation().FromClient(this, url.ToString()));
}

CefString FrameImpl::GetURL() {
  std::lock_guard<std::mutex> lock(url_mutex_);
  return CefString(url_);
}

CefString FrameImpl::GetName() {
  return CefString(name_);
}

CefString FrameImpl::GetIdentifier() {
  // Frame 2 of browser 3 is "3-2".
  return CefString(std::to_string(browser_->id()) + "-" +
                   std::to_string(index_));
}

bool FrameImpl::IsMain() {
  return index_ == 0;
}

bool FrameImpl::IsFocused() {
  return IsMain();
}

CefRefPtr<CefFrame> FrameImpl::GetParent() {
  return browser_->frame(parent_);
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() {
  return browser_.get();
}

FrameRecord& FrameImpl::record() {
  // The index is also the frame's place in the record's `frames`, so the two must stay in step.
  return browser_->record().frames[index_];
}

core::Initiator FrameImpl::AsInitiator() {
  return core::Initiator{record().url, !sandboxed_};
}

void FrameImpl::Commit(const std::string& url, std::string document) {
  {
    std::lock_guard<std::mutex> lock(url_mutex_);
    url_ = url;
  }
  record().url = url;
  record().document = std::move(document);
}

void FrameImpl::Detach() {
  detached_ = true;
  load_.in_progress = false;
  // Results still on their way carry the older generation and are recognised as late.
  ++load_.generation;
  record().detached = true;
  record().loading = false;
}

}  // namespace sim
