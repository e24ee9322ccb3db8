// Header names and values between WebKit and the runtime's header maps.
//
// WebKit reads every header byte as one Latin-1 character and hands the
// result over as UTF-8. Going out, the web process takes what it is given as
// Latin-1 again and sends it UTF-8 encoded.

#ifndef TESSERA_RUNTIME_WEBKIT_HEADER_VALUES_H_
#define TESSERA_RUNTIME_WEBKIT_HEADER_VALUES_H_

#include <string>
#include <utility>
#include <vector>

#include <libsoup/soup.h>

#include "include/cef_request.h"

namespace wk {

// Header entries in order, UTF-8 names and values.
using HeaderEntries = std::vector<std::pair<std::string, std::string>>;

// The value as the server meant it: the bytes on the wire read as UTF-8 when
// they are valid UTF-8, otherwise as Latin-1.
std::string HeaderValueFromWebKit(const char* value);

// Every header in WebKit's order; null headers give an empty map.
HeaderMap HeaderMapFromSoup(SoupMessageHeaders* headers);

HeaderEntries HeaderEntriesFromMap(const HeaderMap& headers);

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_HEADER_VALUES_H_
