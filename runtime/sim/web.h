// The simulated web: what each URL answers, and every request that went
// out to it. Read and written from the UI and IO threads.

#ifndef TESSERA_RUNTIME_SIM_WEB_H_
#define TESSERA_RUNTIME_SIM_WEB_H_

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cef_sim_records.h"
#include "cef_sim_script.h"

namespace sim {

class Web {
 public:
  static Web& Get();

  void SetOrigin(const std::string& url, Page page);
  std::optional<Page> Find(const std::string& url) const;

  void Record(RequestRecord request);
  std::vector<RequestRecord> Requests() const;

  void Reset();

 private:
  Web() = default;

  mutable std::mutex mutex_;
  std::map<std::string, Page> origins_;
  std::vector<RequestRecord> requests_;
};

// "scheme://host[:port]", or "null" for a URL without an authority.
std::string OriginOf(const std::string& url);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_WEB_H_
