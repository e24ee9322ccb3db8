#include "runtime/webkit/frame_impl.h"

#include <utility>

#include "runtime/webkit/js_string.h"
#include "runtime/webkit/ui_thread.h"

namespace wk {

FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser,
                     bool is_main,
                     std::string url)
    : browser_(std::move(browser)), is_main_(is_main), url_(std::move(url)) {}

bool FrameImpl::IsValid() {
  return browser_->IsOpen();
}

void FrameImpl::LoadURL(const CefString& url) {
  const std::string target = url.ToString();
  CefRefPtr<FrameImpl> keep(this);
  if (!is_main_ || !OnUiThread()) {
    PostUiTask([keep, target] { keep->Load(target); });
    return;
  }
  // What the load is (the client's, or a popup it loads in place) is
  // decided now; the load starts from the loop, as the runtime's loads do,
  // never inside the callback that asked for it.
  core::NavigationFacts navigation =
      browser_->navigation().FromClient(this, target);
  PostUiTask([keep, navigation] {
    if (keep->browser_->IsOpen())
      keep->browser_->StartClientLoad(navigation);
  });
}

CefString FrameImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

CefString FrameImpl::GetName() {
  return CefString();
}

CefString FrameImpl::GetIdentifier() {
  if (is_main_)
    return "main";
  std::lock_guard<std::mutex> lock(mutex_);
  return "frame:" + url_;
}

bool FrameImpl::IsMain() {
  return is_main_;
}

bool FrameImpl::IsFocused() {
  return is_main_;
}

CefRefPtr<CefFrame> FrameImpl::GetParent() {
  return is_main_ ? nullptr : browser_->GetMainFrame();
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() {
  return browser_.get();
}

void FrameImpl::set_url(const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
}

void FrameImpl::Load(const std::string& url) {
  WebKitWebView* web_view = browser_->web_view();
  if (!web_view)
    return;
  if (is_main_) {
    if (browser_->IsOpen())
      browser_->StartClientLoad(browser_->navigation().FromClient(this, url));
    return;
  }
  // A sub-frame is reached through the main frame's document: every frame
  // element that shows this frame's document gets the new address.
  const std::string script =
      "for (const f of document.querySelectorAll('iframe,frame'))"
      " if (f.src === " +
      JsStringLiteral(GetURL().ToString()) +
      ") f.src = " + JsStringLiteral(url) + ";";
  webkit_web_view_evaluate_javascript(web_view, script.c_str(), -1, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace wk
