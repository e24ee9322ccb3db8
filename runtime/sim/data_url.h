// data: URLs, which a frame loads without any network request.

#ifndef TESSERA_RUNTIME_SIM_DATA_URL_H_
#define TESSERA_RUNTIME_SIM_DATA_URL_H_

#include <optional>
#include <string>

namespace sim {

struct DataUrl {
  std::string mime_type;
  std::string content;
};

bool IsDataUrl(const std::string& url);

// The content of a data: URL: percent escapes undone first, then Base64
// decoded when the URL says ";base64". Nothing when the URL is malformed.
std::optional<DataUrl> DecodeDataUrl(const std::string& url);

}  // namespace sim

#endif  // TESSERA_RUNTIME_SIM_DATA_URL_H_
