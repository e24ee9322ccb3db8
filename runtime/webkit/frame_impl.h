// A frame of a browser's page. WebKit's UI process knows no frame objects:
// the main frame is the web view itself, and a sub-frame is known only by
// the address of its document.

#ifndef TESSERA_RUNTIME_WEBKIT_FRAME_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_FRAME_IMPL_H_

#include <mutex>
#include <string>

#include "include/cef_frame.h"
#include "runtime/webkit/browser_impl.h"

namespace wk {

class FrameImpl : public CefFrame {
 public:
  FrameImpl(CefRefPtr<BrowserImpl> browser, bool is_main, std::string url);
  FrameImpl(const FrameImpl&) = delete;
  FrameImpl& operator=(const FrameImpl&) = delete;

  // CefFrame:
  bool IsValid() override;
  // From any thread; the load starts on the UI thread.
  void LoadURL(const CefString& url) override;
  CefString GetURL() override;
  CefString GetName() override;
  CefString GetIdentifier() override;
  bool IsMain() override;
  bool IsFocused() override;
  CefRefPtr<CefFrame> GetParent() override;
  CefRefPtr<CefBrowser> GetBrowser() override;

  // The address of the frame's document changed.
  void set_url(const std::string& url);

 private:
  ~FrameImpl() override = default;

  void Load(const std::string& url);

  const CefRefPtr<BrowserImpl> browser_;
  const bool is_main_;
  std::mutex mutex_;
  std::string url_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_FRAME_IMPL_H_
