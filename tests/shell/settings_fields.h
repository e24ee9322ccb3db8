// The runtime's settings records as values that compare whole: neither
// record has an equality of its own.

#ifndef TESSERA_TESTS_SHELL_SETTINGS_FIELDS_H_
#define TESSERA_TESTS_SHELL_SETTINGS_FIELDS_H_

#include <string>
#include <tuple>

#include "include/internal/cef_types.h"

namespace settings_fields {

// Strings compare, and print on failure, by their code units.
inline std::u16string Comparable(const CefString& text) {
  return text.ToString16();
}

template <typename T>
T Comparable(T value) {
  return value;
}

template <typename... Fields>
auto Tuple(const Fields&... fields) {
  return std::make_tuple(Comparable(fields)...);
}

}  // namespace settings_fields

// Every field, in declared order. A structured binding must name each field
// of the record, so a field added to the runtime's record stops these from
// compiling until it is compared as well.

inline auto Fields(const CefSettings& settings) {
  const auto& [no_sandbox, browser_subprocess_path, multi_threaded_message_loop,
               external_message_pump, windowless_rendering_enabled,
               command_line_args_disabled, cache_path, root_cache_path,
               persist_session_cookies, user_agent, user_agent_product, locale,
               log_file, log_severity, javascript_flags, resources_dir_path,
               locales_dir_path, remote_debugging_port,
               uncaught_exception_stack_size, background_color,
               accept_language_list, cookieable_schemes_list,
               cookieable_schemes_exclude_defaults, chrome_policy_id,
               chrome_app_icon_id, proxy_server] = settings;
  return settings_fields::Tuple(
      no_sandbox, browser_subprocess_path, multi_threaded_message_loop,
      external_message_pump, windowless_rendering_enabled,
      command_line_args_disabled, cache_path, root_cache_path,
      persist_session_cookies, user_agent, user_agent_product, locale, log_file,
      log_severity, javascript_flags, resources_dir_path, locales_dir_path,
      remote_debugging_port, uncaught_exception_stack_size, background_color,
      accept_language_list, cookieable_schemes_list,
      cookieable_schemes_exclude_defaults, chrome_policy_id, chrome_app_icon_id,
      proxy_server);
}

inline auto Fields(const CefBrowserSettings& settings) {
  const auto& [windowless_frame_rate, standard_font_family, fixed_font_family,
               default_font_size, default_encoding, javascript,
               javascript_access_clipboard, image_loading, local_storage,
               databases, webgl, background_color] = settings;
  return settings_fields::Tuple(
      windowless_frame_rate, standard_font_family, fixed_font_family,
      default_font_size, default_encoding, javascript,
      javascript_access_clipboard, image_loading, local_storage, databases,
      webgl, background_color);
}

#endif  // TESSERA_TESTS_SHELL_SETTINGS_FIELDS_H_
