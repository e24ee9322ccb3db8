/*
 * Keeps a table of pages by exact URL, query included, and a log of requests, both behind one
 * mutex. Readers get copies, so nothing they hold depends on the lock.
 */
#include "runtime/sim/web.h"

#include <utility>

namespace sim {

Web& Web::Get() {
  // Never deleted, so a thread still running at exit can use it.
  static Web* const web = new Web();
  return *web;
}

void Web::SetOrigin(const std::string& url, Page page) {
  std::lock_guard<std::mutex> lock(mutex_);
  origins_[url] = std::move(page);
}

std::optional<Page> Web::Find(const std::string& url) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = origins_.find(url);
  if (it == origins_.end())
    return std::nullopt;
  return it->second;
}

void Web::Record(RequestRecord request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(std::move(request));
}

std::vector<RequestRecord> Web::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void Web::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  origins_.clear();
  requests_.clear();
}

std::string OriginOf(const std::string& url) {
  const size_t scheme_end = url.find("://");
  if (scheme_end == std::string::npos)
    return "null";
  const size_t host_end = url.find_first_of("/?#", scheme_end + 3);
  return url.substr(0, host_end);
}

}  // namespace sim
