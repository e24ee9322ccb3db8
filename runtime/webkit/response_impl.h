// A resource response as the engine describes it to the client. It is made
// on the UI thread and read on the IO thread, so its state is guarded.

#ifndef TESSERA_RUNTIME_WEBKIT_RESPONSE_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_RESPONSE_IMPL_H_

#include <mutex>

#include "cef_response.h"

namespace wk {

class ResponseImpl : public CefResponse {
 public:
  ResponseImpl() = default;
  ResponseImpl(const ResponseImpl&) = delete;
  ResponseImpl& operator=(const ResponseImpl&) = delete;

  // CefResponse:
  bool IsReadOnly() override;
  cef_errorcode_t GetError() override;
  void SetError(cef_errorcode_t error) override;
  int GetStatus() override;
  void SetStatus(int status) override;
  CefString GetStatusText() override;
  void SetStatusText(const CefString& status_text) override;
  CefString GetMimeType() override;
  void SetMimeType(const CefString& mime_type) override;
  CefString GetHeaderByName(const CefString& name) override;
  void SetHeaderByName(const CefString& name,
                       const CefString& value,
                       bool overwrite) override;
  void GetHeaderMap(HeaderMap& header_map) override;
  void SetHeaderMap(const HeaderMap& header_map) override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;

 private:
  ~ResponseImpl() override = default;

  std::mutex mutex_;
  cef_errorcode_t error_ = ERR_NONE;
  int status_ = 0;
  CefString status_text_;
  CefString mime_type_;
  HeaderMap headers_;
  CefString url_;

  IMPLEMENT_REFCOUNTING(ResponseImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_RESPONSE_IMPL_H_
