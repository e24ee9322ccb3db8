/*
 * Builds the HTML for a failed load, escaping the address and the error text so that neither can
 * add markup of its own.
 */
#include "handler/error_page.h"

std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Each input character is looked at once and the result goes to a separate string, so the
  // ampersand of an inserted reference is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string BuildErrorPage(const std::string& failed_url,
                           const std::string& error_text,
                           int error_code) {
  return "<html><body bgcolor=\"white\"><h2>Failed to load URL " +
         EscapeHtml(failed_url) + " with error " + EscapeHtml(error_text) +
         " (" + std::to_string(error_code) + ").</h2></body></html>";
}
