/*
 * Opens the first browser once the CEF context is ready and offers its handler as default client.
 */
#include "app/shell_app.h"

#include "app/built_in_settings.h"
#include "app/first_browser.h"
#include "app/startup_options.h"
#include "handler/simple_handler.h"

CefRefPtr<CefClient> ShellApp::GetDefaultClient() {
  return SimpleHandler::Instance();
}

void ShellApp::OnContextInitialized() {
  OpenFirstBrowser(BuildStartupOptions(), BuiltInShellSettings());
}
