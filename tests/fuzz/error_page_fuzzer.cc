// Feeds arbitrary addresses, error texts and codes to the error page, and
// arbitrary bytes to its data: address, and checks what must hold for every
// input: the variable parts never become markup, and the address decodes to
// exactly the bytes it was built from. The decoders here are written
// independently of the runtime's, so that the two cannot share a mistake.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "handler/error_page.h"
#include "handler/simple_handler.h"
#include "tests/fuzz/base64_reference.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using fuzz::Check;

constexpr std::string_view kPageStart =
    "<html><body bgcolor=\"white\"><h2>Failed to load URL ";
constexpr std::string_view kPageEnd = ").</h2></body></html>";
constexpr std::string_view kDataPrefix = "data:text/html;base64,";

// Undoes the five character references; nullopt for any other '&' or a
// markup character, which escaped text can never hold.
std::optional<std::string> UnescapeHtml(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'},
      {"&lt;", '<'},
      {"&gt;", '>'},
      {"&quot;", '"'},
      {"&#39;", '\''}};
  std::string plain;
  while (!text.empty()) {
    const char c = text.front();
    if (c == '<' || c == '>' || c == '"' || c == '\'')
      return std::nullopt;
    if (c != '&') {
      plain += c;
      text.remove_prefix(1);
      continue;
    }
    bool matched = false;
    for (const auto& [reference, character] : kReferences) {
      if (text.substr(0, reference.size()) == reference) {
        plain += character;
        text.remove_prefix(reference.size());
        matched = true;
        break;
      }
    }
    if (!matched)
      return std::nullopt;
  }
  return plain;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') ||
         std::string_view("-_.!~*'()").find(c) != std::string_view::npos;
}

// Strict: only unreserved characters and upper-case escapes may appear.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsUnreserved(text[i])) {
      decoded += text[i];
      continue;
    }
    if (text[i] != '%' || i + 2 >= text.size())
      return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0)
      return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

void CheckDataUriRoundTrip(const std::string& bytes) {
  const std::string uri = SimpleHandler::BuildDataUri(bytes, "text/html");
  Check(uri.substr(0, kDataPrefix.size()) == kDataPrefix);
  const std::optional<std::string> base64 =
      PercentDecode(std::string_view(uri).substr(kDataPrefix.size()));
  Check(base64.has_value());
  const std::optional<std::string> decoded = fuzz::DecodeBase64(*base64);
  Check(decoded == bytes);
}

void CheckErrorPage(const std::string& failed_url,
                    const std::string& error_text,
                    int error_code) {
  const std::string page = BuildErrorPage(failed_url, error_text, error_code);
  const std::string code_part = " (" + std::to_string(error_code);
  Check(page.size() >= kPageStart.size() + code_part.size() + kPageEnd.size());
  Check(page.substr(0, kPageStart.size()) == kPageStart);
  const size_t end = page.size() - kPageEnd.size() - code_part.size();
  Check(page.substr(end) == code_part + std::string(kPageEnd));
  // Between the fixed pieces: the address and the text, as text only.
  const std::optional<std::string> middle =
      UnescapeHtml(std::string_view(page).substr(kPageStart.size(),
                                                 end - kPageStart.size()));
  Check(middle == failed_url + " with error " + error_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const int error_code = provider.ConsumeIntegral<int>();
  const std::string failed_url = provider.ConsumeRandomLengthString();
  const std::string error_text = provider.ConsumeRandomLengthString();
  CheckErrorPage(failed_url, error_text, error_code);
  CheckDataUriRoundTrip(BuildErrorPage(failed_url, error_text, error_code));
  CheckDataUriRoundTrip(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
