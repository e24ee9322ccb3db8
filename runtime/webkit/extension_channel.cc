#include "runtime/webkit/extension_channel.h"

#include <dlfcn.h>

#include <filesystem>

#include "runtime/webkit/browser_registry.h"
#include "runtime/webkit/extension/initiated_navigation_message.h"
#include "runtime/webkit/extension/request_headers_message.h"
#include "runtime/webkit/startup_trace.h"

namespace wk {

namespace {

GVariant* EntriesVariant(const HeaderEntries& entries) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE(kRequestHeadersType));
  for (const auto& [name, value] : entries)
    g_variant_builder_add(&builder, "(ss)", name.c_str(), value.c_str());
  return g_variant_builder_end(&builder);
}

}  // namespace

std::string ExtensionDirectory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ExtensionDirectory), &info) ||
      !info.dli_fname) {
    return std::string();
  }
  std::error_code error;
  const std::filesystem::path library =
      std::filesystem::canonical(info.dli_fname, error);
  if (error)
    return std::string();
  return (library.parent_path() / "extensions").string();
}

ExtensionChannel& ExtensionChannel::Get() {
  static ExtensionChannel* const channel = new ExtensionChannel();
  return *channel;
}

void ExtensionChannel::Attach(WebKitWebContext* context) {
  context_ = context;
  entries_.clear();
  directory_ = ExtensionDirectory();
  // The web processes run in a sandbox that sees only what it is given.
  if (!directory_.empty() && std::filesystem::is_directory(directory_))
    webkit_web_context_add_path_to_sandbox(context_, directory_.c_str(), TRUE);
  g_signal_connect(context_, "initialize-web-process-extensions",
                   G_CALLBACK(OnInitializeExtensions), this);
}

void ExtensionChannel::Detach() {
  if (context_)
    g_signal_handlers_disconnect_by_data(context_, this);
  context_ = nullptr;
  entries_.clear();
}

bool ExtensionChannel::SetRequestHeaders(const HeaderEntries& entries) {
  if (entries == entries_ || !context_)
    return false;
  entries_ = entries;
  // Through each page as well: a page's messages keep their order with that
  // page's policy replies, which the broadcast alone does not promise.
  BrowserRegistry::Get().ForEachWebView([&](WebKitWebView* web_view) {
    webkit_web_view_send_message_to_page(
        web_view,
        webkit_user_message_new(kRequestHeadersMessage,
                                EntriesVariant(entries_)),
        nullptr, nullptr, nullptr);
  });
  webkit_web_context_send_message_to_all_extensions(
      context_, webkit_user_message_new(kRequestHeadersMessage,
                                        EntriesVariant(entries_)));
  return true;
}

void ExtensionChannel::AnnounceInitiatedNavigation(
    WebKitWebView* web_view,
    const std::string& url,
    const std::string& fetch_site) {
  // Before the load: the page's messages keep their order with its loads.
  webkit_web_view_send_message_to_page(
      web_view,
      webkit_user_message_new(
          kInitiatedNavigationMessage,
          g_variant_new("(ss)", url.c_str(), fetch_site.c_str())),
      nullptr, nullptr, nullptr);
}

// static
void ExtensionChannel::OnInitializeExtensions(WebKitWebContext* context,
                                              gpointer self) {
  // Runs for every new web process, which starts with the current set.
  MarkStartup("web process launching");
  auto* channel = static_cast<ExtensionChannel*>(self);
  webkit_web_context_set_web_process_extensions_directory(
      context, channel->directory_.c_str());
  webkit_web_context_set_web_process_extensions_initialization_user_data(
      context, EntriesVariant(channel->entries_));
}

}  // namespace wk
