// The page shown in place of a frame whose load failed.

#ifndef TESSERA_HANDLER_ERROR_PAGE_H_
#define TESSERA_HANDLER_ERROR_PAGE_H_

#include <string>

// Replaces & < > " ' by their character references; all else stays.
std::string EscapeHtml(const std::string& text);

// A small white page naming the failed address, the error text and code
// (UTF-8 HTML).
std::string BuildErrorPage(const std::string& failed_url,
                           const std::string& error_text,
                           int error_code);

#endif  // TESSERA_HANDLER_ERROR_PAGE_H_
