// A resource request as the engine describes it to the client. It is made on
// the UI thread and read on the IO thread, so its state is guarded.

#ifndef TESSERA_RUNTIME_WEBKIT_REQUEST_IMPL_H_
#define TESSERA_RUNTIME_WEBKIT_REQUEST_IMPL_H_

#include <mutex>

#include "cef_request.h"

namespace wk {

class RequestImpl : public CefRequest {
 public:
  RequestImpl() = default;
  RequestImpl(const RequestImpl&) = delete;
  RequestImpl& operator=(const RequestImpl&) = delete;

  // CefRequest:
  bool IsReadOnly() override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;
  CefString GetMethod() override;
  void SetMethod(const CefString& method) override;
  void GetHeaderMap(HeaderMap& header_map) override;
  void SetHeaderMap(const HeaderMap& header_map) override;
  CefString GetHeaderByName(const CefString& name) override;
  void SetHeaderByName(const CefString& name,
                       const CefString& value,
                       bool overwrite) override;
  cef_resource_type_t GetResourceType() override;
  uint64_t GetIdentifier() override;

  void set_resource_type(cef_resource_type_t type);
  void set_identifier(uint64_t identifier);

 private:
  ~RequestImpl() override = default;

  std::mutex mutex_;
  CefString url_;
  CefString method_ = "GET";
  HeaderMap headers_;
  cef_resource_type_t resource_type_ = RT_SUB_RESOURCE;
  uint64_t identifier_ = 0;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_REQUEST_IMPL_H_
