// A resource response, as every engine hands it to the client. Any thread
// may use it; an engine may make it read-only before the client sees it.

#ifndef TESSERA_RUNTIME_COMMON_RESPONSE_IMPL_H_
#define TESSERA_RUNTIME_COMMON_RESPONSE_IMPL_H_

#include <mutex>

#include "include/cef_response.h"

namespace cef_runtime {

class ResponseImpl : public CefResponse {
 public:
  ResponseImpl() = default;
  ResponseImpl(const ResponseImpl&) = delete;
  ResponseImpl& operator=(const ResponseImpl&) = delete;

  // CefResponse (any thread):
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

  void SetReadOnly();

 protected:
  ~ResponseImpl() override = default;

 private:
  mutable std::mutex mutex_;
  bool read_only_ = false;
  cef_errorcode_t error_ = ERR_NONE;
  int status_ = 0;
  CefString status_text_;
  CefString mime_type_;
  HeaderMap headers_;
  CefString url_;

  IMPLEMENT_REFCOUNTING(ResponseImpl);
};

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_RESPONSE_IMPL_H_
