// The page shown in place of one whose process kept dying: it tells the
// user that the page stopped working, and why.

#ifndef TESSERA_HANDLER_STOPPED_PAGE_H_
#define TESSERA_HANDLER_STOPPED_PAGE_H_

#include <string>

#include "include/internal/cef_types.h"

// A small white page, in the error page's style, naming the address and
// whether the page crashed or ran out of memory (UTF-8 HTML).
std::string BuildStoppedPage(const std::string& address,
                             cef_termination_status_t status);

#endif  // TESSERA_HANDLER_STOPPED_PAGE_H_
