/*
 * Holds a request's fields behind one mutex. The client's setters test the read-only flag under
 * the same lock as the write, and silently do nothing once it is set. The setters for the resource
 * and transition types skip that test, so the engine can still change them on a read-only request.
 */
#include "runtime/common/request_impl.h"

#include <atomic>

#include "runtime/common/header_map_util.h"

namespace cef_runtime {

namespace {

// The first request gets 1 and the next 2; the atomic increment keeps ids distinct when several
// threads create requests at once.
uint64_t NextIdentifier() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

}  // namespace

RequestImpl::RequestImpl() : identifier_(NextIdentifier()) {}

bool RequestImpl::IsReadOnly() {
  std::lock_guard<std::mutex> lock(mutex_);
  return read_only_;
}

CefString RequestImpl::GetURL() {
  std::lock_guard<std::mutex> lock(mutex_);
  return url_;
}

void RequestImpl::SetURL(const CefString& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    url_ = url;
}

CefString RequestImpl::GetMethod() {
  std::lock_guard<std::mutex> lock(mutex_);
  return method_;
}

void RequestImpl::SetMethod(const CefString& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    method_ = method;
}

void RequestImpl::GetHeaderMap(HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  header_map = headers_;
}

void RequestImpl::SetHeaderMap(const HeaderMap& header_map) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    headers_ = header_map;
}

CefString RequestImpl::GetHeaderByName(const CefString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  return FindHeader(headers_, name);
}

void RequestImpl::SetHeaderByName(const CefString& name,
                                  const CefString& value,
                                  bool overwrite) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!read_only_)
    SetHeader(headers_, name, value, overwrite);
}

cef_resource_type_t RequestImpl::GetResourceType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return resource_type_;
}

cef_transition_type_t RequestImpl::GetTransitionType() {
  std::lock_guard<std::mutex> lock(mutex_);
  return transition_type_;
}

// Needs no lock: the identifier is const and set in the constructor.
uint64_t RequestImpl::GetIdentifier() {
  return identifier_;
}

void RequestImpl::set_resource_type(cef_resource_type_t type) {
  std::lock_guard<std::mutex> lock(mutex_);
  resource_type_ = type;
}

void RequestImpl::set_transition_type(cef_transition_type_t type) {
  std::lock_guard<std::mutex> lock(mutex_);
  transition_type_ = type;
}

// Works both ways: false lets the setters write again. Taking the mutex means that a setter on
// another thread either finishes before the flag changes or sees its new value.
void RequestImpl::SetReadOnly(bool read_only) {
  std::lock_guard<std::mutex> lock(mutex_);
  read_only_ = read_only;
}

}  // namespace cef_runtime
