/*
 * Holds a response's fields behind one mutex, with each public setter testing the read-only flag
 * under the lock it writes with. A refused write is silent, so a caller that needs to know has to
 * ask IsReadOnly.
 */
#include "runtime/common/response_impl.h"

#include "runtime/common/header_map_util.h"

namespace cef_runtime {

bool ResponseImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

cef_errorcode_t ResponseImpl::GetError() {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void ResponseImpl::SetError(cef_errorcode_t error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    error_ = error;
}

int ResponseImpl::GetStatus() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_;
}

// Leaves the status text alone: after SetStatus(404) the text is still what SetStatusText last
// stored.
void ResponseImpl::SetStatus(int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    status_ = status;
}

CefString ResponseImpl::GetStatusText() {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_text_;
}

void ResponseImpl::SetStatusText(const CefString& status_text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    status_text_ = status_text;
}

CefString ResponseImpl::GetMimeType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mime_type_;
}

// Kept apart from the headers: this changes no Content-Type entry in `headers_`, and setting such
// a header does not change the MIME type.
void ResponseImpl::SetMimeType(const CefString& mime_type) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    mime_type_ = mime_type;
}

CefString ResponseImpl::GetHeaderByName(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return FindHeader(headers_, name);
}

void ResponseImpl::SetHeaderByName(const CefString& name,
                                   const CefString& value,
                                   bool overwrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    SetHeader(headers_, name, value, overwrite);
}

// Fills the caller's map with a copy, replacing its contents; later header changes do not show in
// it.
void ResponseImpl::GetHeaderMap(HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  header_map = headers_;
}

void ResponseImpl::SetHeaderMap(const HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    headers_ = header_map;
}

CefString ResponseImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void ResponseImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    url_ = url;
}

// One way, unlike RequestImpl's: nothing here clears the flag, so the fields have to be filled in
// before this call.
void ResponseImpl::SetReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = true;
}

}  // namespace cef_runtime
