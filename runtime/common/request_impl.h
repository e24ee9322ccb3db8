// A resource request, as every engine hands it to the client. Any thread
// may use it; an engine makes it read-only once it has been sent.

#ifndef TESSERA_RUNTIME_COMMON_REQUEST_IMPL_H_
#define TESSERA_RUNTIME_COMMON_REQUEST_IMPL_H_

#include <cstdint>
#include <mutex>

#include "include/cef_request.h"

namespace cef_runtime {

class RequestImpl : public CefRequest {
 public:
  RequestImpl();
  RequestImpl(const RequestImpl&) = delete;
  RequestImpl& operator=(const RequestImpl&) = delete;

  // CefRequest (any thread):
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
  cef_transition_type_t GetTransitionType() override;
  uint64_t GetIdentifier() override;

  void set_resource_type(cef_resource_type_t type);
  void set_transition_type(cef_transition_type_t type);
  void SetReadOnly(bool read_only);

 protected:
  ~RequestImpl() override = default;

 private:
  const uint64_t identifier_;
  mutable std::mutex mutex_;
  bool read_only_ = false;
  CefString url_;
  CefString method_ = CefString("GET");
  HeaderMap headers_;
  cef_resource_type_t resource_type_ = RT_SUB_RESOURCE;
  cef_transition_type_t transition_type_ = TT_EXPLICIT;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace cef_runtime

#endif  // TESSERA_RUNTIME_COMMON_REQUEST_IMPL_H_
