/*
 * Holds one resource response as plain fields, each read and written under a single mutex, so that
 * one thread can fill the object while another reads it. Each getter and setter of state locks for
 * itself, so two getters in a row may see the response from before and after a setter that ran in
 * between. Setting one field never adjusts another: a new status leaves the status text as it was.
 */
#include "runtime/webkit/response_impl.h"

#include "runtime/webkit/header_map_util.h"

// static
CefRefPtr<CefResponse> CefResponse::Create() {
  return new wk::ResponseImpl();
}

namespace wk {

// The setters stay open for the object's whole life, so this reads no state and needs no lock.
bool ResponseImpl::IsReadOnly() {
  return false;
}

cef_errorcode_t ResponseImpl::GetError() {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void ResponseImpl::SetError(cef_errorcode_t error) {
  std::lock_guard<std::mutex> lock(mutex_);
  error_ = error;
}

int ResponseImpl::GetStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

void ResponseImpl::SetStatus(int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = status;
}

CefString ResponseImpl::GetStatusText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_text_;
}

void ResponseImpl::SetStatusText(const CefString& status_text) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_text_ = status_text;
}

CefString ResponseImpl::GetMimeType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mime_type_;
}

void ResponseImpl::SetMimeType(const CefString& mime_type) {
  std::lock_guard<std::mutex> lock(mutex_);
  mime_type_ = mime_type;
}

// An empty result means either no such header or one stored with an empty value. The result is
// built before the lock goes, as the iterator points into headers_.
CefString ResponseImpl::GetHeaderByName(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = FindHeader(headers_, name);
  return it == headers_.end() ? CefString() : it->second;
}

void ResponseImpl::SetHeaderByName(const CefString& name,
                                   const CefString& value,
                                   bool overwrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  SetHeader(headers_, name, value, overwrite);
}

void ResponseImpl::GetHeaderMap(HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  header_map = headers_;
}

// Replaces the whole map: headers set one by one before are gone unless header_map has them too.
void ResponseImpl::SetHeaderMap(const HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  headers_ = header_map;
}

CefString ResponseImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void ResponseImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  url_ = url;
}

}  // namespace wk
