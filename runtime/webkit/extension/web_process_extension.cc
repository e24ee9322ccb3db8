// The web-process extension: WebKit lets only the web process change a
// request, so this adds to every request of the process the header entries
// that the UI process decided on (extension_channel.h), and gives a load
// that the UI process started for a frame of the page that frame's fetch
// metadata.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <webkit/webkit-web-process-extension.h>

#include "runtime/webkit/extension/initiated_navigation_message.h"
#include "runtime/webkit/extension/request_headers_message.h"

namespace {

using HeaderEntries = std::vector<std::pair<std::string, std::string>>;

// The current set, values as the bytes WebKit expects: it reads them as
// Latin-1 and sends them UTF-8 encoded, which gives the UI process's UTF-8
// text back on the wire.
HeaderEntries g_entries;

// Documents the UI process is about to load for a frame of the page, by
// address: the Sec-Fetch-Site their request carries. WebKit sends a load it
// did not start from a page as "none", as if the user had typed it.
std::map<std::string, std::string> g_initiated;

HeaderEntries EntriesFrom(GVariant* parameters) {
  HeaderEntries entries;
  if (!parameters || !g_variant_is_of_type(
                         parameters, G_VARIANT_TYPE(wk::kRequestHeadersType))) {
    return entries;
  }
  GVariantIter iter;
  g_variant_iter_init(&iter, parameters);
  const char* name = nullptr;
  const char* value = nullptr;
  while (g_variant_iter_next(&iter, "(&s&s)", &name, &value)) {
    gsize length = 0;
    gchar* latin1 =
        g_convert(value, -1, "ISO-8859-1", "UTF-8", nullptr, &length, nullptr);
    // A value beyond Latin-1 cannot go out as it is; it is left out rather
    // than sent altered.
    if (!latin1)
      continue;
    entries.emplace_back(name, std::string(latin1, length));
    g_free(latin1);
  }
  return entries;
}

gboolean OnSendRequest(WebKitWebPage* page,
                       WebKitURIRequest* request,
                       WebKitURIResponse* redirected_response,
                       gpointer) {
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  if (!headers)
    return FALSE;
  for (const auto& [name, value] : g_entries)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  const auto initiated = g_initiated.find(webkit_uri_request_get_uri(request));
  if (initiated != g_initiated.end() && !redirected_response &&
      g_strcmp0(soup_message_headers_get_one(headers, "Sec-Fetch-Dest"),
                "document") == 0) {
    soup_message_headers_replace(headers, "Sec-Fetch-Site",
                                 initiated->second.c_str());
    g_initiated.erase(initiated);
  }
  return FALSE;
}

void TakeEntries(WebKitUserMessage* message) {
  const char* name = webkit_user_message_get_name(message);
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (g_strcmp0(name, wk::kRequestHeadersMessage) == 0) {
    g_entries = EntriesFrom(parameters);
  } else if (g_strcmp0(name, wk::kInitiatedNavigationMessage) == 0 &&
             parameters &&
             g_variant_is_of_type(
                 parameters, G_VARIANT_TYPE(wk::kInitiatedNavigationType))) {
    const char* url = nullptr;
    const char* site = nullptr;
    g_variant_get(parameters, "(&s&s)", &url, &site);
    g_initiated[url] = site;
  }
}

gboolean OnPageMessage(WebKitWebPage* page,
                       WebKitUserMessage* message,
                       gpointer) {
  TakeEntries(message);
  return TRUE;
}

void OnProcessMessage(WebKitWebProcessExtension* extension,
                      WebKitUserMessage* message,
                      gpointer) {
  TakeEntries(message);
}

void OnPageCreated(WebKitWebProcessExtension* extension,
                   WebKitWebPage* page,
                   gpointer) {
  g_signal_connect(page, "send-request", G_CALLBACK(OnSendRequest), nullptr);
  g_signal_connect(page, "user-message-received", G_CALLBACK(OnPageMessage),
                   nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void
webkit_web_process_extension_initialize_with_user_data(
    WebKitWebProcessExtension* extension,
    const GVariant* user_data) {
  g_entries = EntriesFrom(const_cast<GVariant*>(user_data));
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated),
                   nullptr);
  g_signal_connect(extension, "user-message-received",
                   G_CALLBACK(OnProcessMessage), nullptr);
}
