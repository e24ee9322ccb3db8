#include "runtime/webkit/web_runtime.h"

#include <string>

#include "runtime/webkit/extension_channel.h"
#include "runtime/webkit/render_path.h"
#include "runtime/webkit/startup_trace.h"

namespace wk {

namespace {

// WebKit's defaults never end a web process for its memory: a page that
// takes memory without end takes the machine's, until the system's
// out-of-memory killer picks a process. With a kill threshold WebKit ends
// the page's process itself once it passes its limit (the system's memory,
// at most 3 GiB, WebKit's default), looking every second rather than every
// 30, so that a fast page cannot outrun the check; the client hears of it
// as a process that ran out of memory.
WebKitWebContext* NewWebContext() {
  WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_kill_threshold(memory, 1.0);
  webkit_memory_pressure_settings_set_poll_interval(memory, 1.0);
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(
      WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory, nullptr));
  webkit_memory_pressure_settings_free(memory);
  return context;
}

// WebKit's default would take the desktop's proxy settings and, through
// them, the environment's proxy variables: a local process could then serve
// pages in the application's place. Only the proxy the runtime was given
// counts, for every host.
void SetProxy(WebKitNetworkSession* session, const std::string& proxy) {
  if (proxy.empty()) {
    webkit_network_session_set_proxy_settings(
        session, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    return;
  }
  WebKitNetworkProxySettings* proxy_settings =
      webkit_network_proxy_settings_new(proxy.c_str(), nullptr);
  webkit_network_session_set_proxy_settings(
      session, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy_settings);
  webkit_network_proxy_settings_free(proxy_settings);
}

void SetFlag(WebKitSettings* settings,
             const char* property,
             cef_state_t state) {
  if (state != STATE_DEFAULT)
    g_object_set(settings, property, state == STATE_ENABLED, nullptr);
}

void SetText(WebKitSettings* settings,
             const char* property,
             const CefString& value) {
  if (!value.empty())
    g_object_set(settings, property, value.ToString().c_str(), nullptr);
}

}  // namespace

WebRuntime& WebRuntime::Get() {
  static WebRuntime* const runtime = new WebRuntime();
  return *runtime;
}

void WebRuntime::Start(const CefSettings& settings) {
  user_agent_ = settings.user_agent.ToString();
  // "Name/Version" becomes WebKit's application details, which it appends
  // to its own User-Agent as the product part.
  const std::string product = settings.user_agent_product.ToString();
  const size_t slash = product.find('/');
  product_name_ = product.substr(0, slash);
  product_version_ =
      slash == std::string::npos ? std::string() : product.substr(slash + 1);

  context_ = NewWebContext();
  ExtensionChannel::Get().Attach(context_);

  session_ = webkit_network_session_new_ephemeral();
  webkit_network_session_set_persistent_credential_storage_enabled(session_,
                                                                   FALSE);
  SetProxy(session_, settings.proxy_server.ToString());
  g_signal_connect(session_, "download-started", G_CALLBACK(OnDownloadStarted),
                   this);
}

void WebRuntime::Stop() {
  ExtensionChannel::Get().Detach();
  if (session_) {
    g_signal_handlers_disconnect_by_data(session_, this);
    g_clear_object(&session_);
  }
  g_clear_object(&context_);
}

WebKitWebView* WebRuntime::CreateWebView(
    const CefBrowserSettings& browser_settings) {
  WebKitSettings* settings = CreateSettings(browser_settings);
  auto* web_view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                   "network-session", session_, "settings", settings, nullptr));
  g_object_unref(settings);
  MarkStartup("web view made");
  return web_view;
}

WebKitSettings* WebRuntime::CreateSettings(
    const CefBrowserSettings& browser_settings) {
  WebKitSettings* settings = webkit_settings_new();
  if (!user_agent_.empty()) {
    webkit_settings_set_user_agent(settings, user_agent_.c_str());
  } else if (!product_name_.empty()) {
    webkit_settings_set_user_agent_with_application_details(
        settings, product_name_.c_str(),
        product_version_.empty() ? nullptr : product_version_.c_str());
  }
  // A page's window.open() reaches the client's popup decision whether or
  // not a user gesture started it, as in the runtime on Windows.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  if (CurrentRenderPath().disable_compositing) {
    webkit_settings_set_hardware_acceleration_policy(
        settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  SetFlag(settings, "enable-javascript", browser_settings.javascript);
  SetFlag(settings, "javascript-can-access-clipboard",
          browser_settings.javascript_access_clipboard);
  SetFlag(settings, "auto-load-images", browser_settings.image_loading);
  SetFlag(settings, "enable-html5-local-storage",
          browser_settings.local_storage);
  SetFlag(settings, "enable-html5-database", browser_settings.databases);
  SetFlag(settings, "enable-webgl", browser_settings.webgl);
  SetText(settings, "default-font-family",
          browser_settings.standard_font_family);
  SetText(settings, "monospace-font-family",
          browser_settings.fixed_font_family);
  SetText(settings, "default-charset", browser_settings.default_encoding);
  if (browser_settings.default_font_size > 0) {
    webkit_settings_set_default_font_size(
        settings, static_cast<guint32>(browser_settings.default_font_size));
  }
  return settings;
}

// static
void WebRuntime::OnDownloadStarted(WebKitNetworkSession* session,
                                   WebKitDownload* download,
                                   gpointer self) {
  // Nothing is ever saved: the shell has no downloads.
  webkit_download_cancel(download);
}

}  // namespace wk
