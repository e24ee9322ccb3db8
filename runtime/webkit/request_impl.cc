/*
 * Provides the factory for requests and the accessors of a request that stays writable for its
 * whole life. One mutex covers the fields, and a lock lasts for a single call, so reading a value
 * and then setting it is two steps between which another thread may write.
 */
#include "runtime/webkit/request_impl.h"

#include "runtime/webkit/header_map_util.h"

// static
CefRefPtr<CefRequest> CefRequest::Create() {
  return new wk::RequestImpl();
}

namespace wk {

bool RequestImpl::IsReadOnly() {
  return false;
}

CefString RequestImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The returned copy is made before the lock is released.
  return url_;
}

void RequestImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
}

CefString RequestImpl::GetMethod() {
  std::lock_guard<std::mutex> lock(mutex_);
  return method_;
}

void RequestImpl::SetMethod(const CefString& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  method_ = method;
}

void RequestImpl::GetHeaderMap(HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces whatever the caller's map held.
  header_map = headers_;
}

void RequestImpl::SetHeaderMap(const HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  headers_ = header_map;
}

CefString RequestImpl::GetHeaderByName(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = FindHeader(headers_, name);
  // A missing header and one with an empty value look the same to the caller.
  return it == headers_.end() ? CefString() : it->second;
}

void RequestImpl::SetHeaderByName(const CefString& name,
                                  const CefString& value,
                                  bool overwrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  SetHeader(headers_, name, value, overwrite);
}

cef_resource_type_t RequestImpl::GetResourceType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return resource_type_;
}

uint64_t RequestImpl::GetIdentifier() {
  std::lock_guard<std::mutex> lock(mutex_);
  return identifier_;
}

// Not part of CefRequest, so code needs the concrete type to change this.
void RequestImpl::set_resource_type(cef_resource_type_t type) {
  std::lock_guard<std::mutex> lock(mutex_);
  resource_type_ = type;
}

void RequestImpl::set_identifier(uint64_t identifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  identifier_ = identifier;
}

}  // namespace wk
