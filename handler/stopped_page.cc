#include "handler/stopped_page.h"

#include "handler/error_page.h"

std::string BuildStoppedPage(const std::string& address,
                             cef_termination_status_t status) {
  // Every other ending looks like a crash to the user: the page vanished.
  const char* reason =
      status == TS_PROCESS_OOM ? "it ran out of memory" : "it crashed";
  return "<html><body bgcolor=\"white\"><h2>The page at URL " +
         EscapeHtml(address) + " stopped working: " + reason +
         ".</h2></body></html>";
}
