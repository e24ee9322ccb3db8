#include "runtime/webkit/environment_guard.h"

#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include "include/base/cef_logging.h"

namespace wk {

namespace {

enum class Kind {
  // What no rule names, and the rendering choices and launcher notes that
  // stay inside a namespace that goes: they change no lockdown.
  kKept,
  kInspection,
  kEngineOption,
  kSandbox,
  kForeignCode,
  kRemoteDisplay,
  kNetworkRoute,
  kTls,
  kReadByTheLoader,
};

struct Rule {
  // A variable's name, or, ending in '*', the start of the names it covers.
  // The most specific rule wins: a name before any prefix, a longer prefix
  // before a shorter one.
  std::string_view pattern;
  Kind kind;
};

// From the environment variables that WebKitGTK 2.50, GTK 4, GLib and GIO,
// GStreamer, Mesa with libglvnd and the Vulkan loader, GnuTLS with
// glib-networking and p11-kit, libproxy and the C library document or read.
// A library's whole namespace goes where what it offers there is debugging,
// module or driver paths and switches of its inner workings.
constexpr Rule kRules[] = {
    // The documented ways around a machine whose GPU draws badly.
    {"GSK_RENDERER", Kind::kKept},
    {"LIBGL_ALWAYS_SOFTWARE", Kind::kKept},
    {"GALLIUM_DRIVER", Kind::kKept},
    {"WEBKIT_DISABLE_COMPOSITING_MODE", Kind::kKept},
    {"WEBKIT_FORCE_COMPOSITING_MODE", Kind::kKept},
    {"WEBKIT_DISABLE_DMABUF_RENDERER", Kind::kKept},
    {"WEBKIT_SKIA_ENABLE_CPU_RENDERING", Kind::kKept},
    // A desktop's launcher names the entry it started the shell from.
    {"GIO_LAUNCHED_DESKTOP_FILE", Kind::kKept},
    {"GIO_LAUNCHED_DESKTOP_FILE_PID", Kind::kKept},

    {"WEBKIT_INSPECTOR_SERVER", Kind::kInspection},
    {"WEBKIT_INSPECTOR_HTTP_SERVER", Kind::kInspection},
    {"GTK_DEBUG", Kind::kInspection},
    {"GTK_INSPECTOR_*", Kind::kInspection},
    // render_path.cc adds the engine's own flag once this one is gone.
    {"GDK_DEBUG", Kind::kInspection},
    {"GSK_DEBUG", Kind::kInspection},
    {"G_DEBUG", Kind::kInspection},
    {"GOBJECT_DEBUG", Kind::kInspection},
    {"G_MESSAGES_DEBUG", Kind::kInspection},
    {"G_DBUS_DEBUG", Kind::kInspection},
    {"GST_DEBUG*", Kind::kInspection},
    {"LIBGL_DEBUG", Kind::kInspection},

    // Among them JSC_useDollarVM, which hands pages a debugging object that
    // reaches into the engine's memory.
    {"WEBKIT_*", Kind::kEngineOption},
    {"JSC_*", Kind::kEngineOption},
    {"ANGLE_*", Kind::kEngineOption},

    {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", Kind::kSandbox},
    {"WEBKIT_ENABLE_DEBUG_PERMISSIONS_IN_SANDBOX", Kind::kSandbox},

    {"WEBKIT_INJECTED_BUNDLE_PATH", Kind::kForeignCode},
    {"WEBKIT_EXEC_PATH", Kind::kForeignCode},
    {"GIO_*", Kind::kForeignCode},
    {"GSETTINGS_BACKEND", Kind::kForeignCode},
    {"GSETTINGS_SCHEMA_DIR", Kind::kForeignCode},
    {"G_RESOURCE_OVERLAYS", Kind::kForeignCode},
    {"GTK_PATH", Kind::kForeignCode},
    {"GTK_EXE_PREFIX", Kind::kForeignCode},
    {"GTK_DATA_PREFIX", Kind::kForeignCode},
    {"GDK_PIXBUF_MODULE*", Kind::kForeignCode},
    {"GCONV_PATH", Kind::kForeignCode},
    // Plugins, their scanner, the registry, helper programs, presets.
    {"GST_*", Kind::kForeignCode},
    // Drivers, shader caches and shader replacements, traces and dumps.
    {"MESA_*", Kind::kForeignCode},
    {"GALLIUM_*", Kind::kForeignCode},
    {"LIBGL_DRIVERS_PATH", Kind::kForeignCode},
    {"__GL_*", Kind::kForeignCode},
    {"__GLX_*", Kind::kForeignCode},
    {"__EGL_*", Kind::kForeignCode},
    {"GBM_BACKEND", Kind::kForeignCode},
    {"GBM_BACKENDS_PATH", Kind::kForeignCode},
    {"GBM_DRIVERS_PATH", Kind::kForeignCode},
    {"VK_*", Kind::kForeignCode},
    {"LIBVA_*", Kind::kForeignCode},
    {"VDPAU_*", Kind::kForeignCode},

    {"BROADWAY_DISPLAY", Kind::kRemoteDisplay},

    // Proxy variables are matched by their ending, in any case.
    {"PX_*", Kind::kNetworkRoute},
    {"HOSTALIASES", Kind::kNetworkRoute},
    {"LOCALDOMAIN", Kind::kNetworkRoute},
    {"RES_OPTIONS", Kind::kNetworkRoute},

    {"SSLKEYLOGFILE", Kind::kTls},
    {"SSL_CERT_FILE", Kind::kTls},
    {"SSL_CERT_DIR", Kind::kTls},
    {"GNUTLS_*", Kind::kTls},
    {"G_TLS_*", Kind::kTls},
    {"P11_KIT_*", Kind::kTls},

    {"LD_PRELOAD", Kind::kReadByTheLoader},
    {"LD_AUDIT", Kind::kReadByTheLoader},
    {"LD_LIBRARY_PATH", Kind::kReadByTheLoader},
    {"GLIBC_TUNABLES", Kind::kReadByTheLoader},
};

// GDK's display back ends that show the window on this machine's screen;
// another one (broadway) serves it to web browsers.
constexpr std::string_view kLocalBackends[] = {"x11", "wayland", "*"};

std::string_view EffectOf(Kind kind) {
  switch (kind) {
    case Kind::kKept:
      return "";
    case Kind::kInspection:
      return "it inspects or debugs the engine";
    case Kind::kEngineOption:
      return "it changes the engine's own workings";
    case Kind::kSandbox:
      return "it takes the web process's sandbox away";
    case Kind::kForeignCode:
      return "it loads modules, drivers or files from elsewhere";
    case Kind::kRemoteDisplay:
      return "it shows the window elsewhere than on this screen";
    case Kind::kNetworkRoute:
      return "it routes the network elsewhere";
    case Kind::kTls:
      return "it changes TLS's trust or writes its secrets out";
    case Kind::kReadByTheLoader:
      return "the program loader acted on it before the shell started";
  }
  return "";
}

// How well `pattern` names `name`: 0 when not at all; else a name beats any
// prefix and a longer prefix a shorter one.
size_t Specificity(std::string_view pattern, std::string_view name) {
  if (!pattern.ends_with('*'))
    return pattern == name ? std::string_view::npos : 0;
  pattern.remove_suffix(1);
  return name.starts_with(pattern) ? pattern.size() + 1 : 0;
}

bool IsProxyVariable(std::string_view name) {
  constexpr std::string_view kEnding = "_proxy";
  return name.size() > kEnding.size() &&
         g_ascii_strncasecmp(name.data() + name.size() - kEnding.size(),
                             kEnding.data(), kEnding.size()) == 0;
}

bool ShowsOnThisScreen(std::string_view backends) {
  while (!backends.empty()) {
    const size_t comma = backends.find(',');
    const std::string_view backend = backends.substr(0, comma);
    bool local = false;
    for (std::string_view known : kLocalBackends)
      local = local || backend == known;
    if (!local)
      return false;
    backends = comma == std::string_view::npos ? std::string_view()
                                               : backends.substr(comma + 1);
  }
  return true;
}

Kind KindOf(std::string_view name, std::string_view value) {
  if (name == "GDK_BACKEND")
    return ShowsOnThisScreen(value) ? Kind::kKept : Kind::kRemoteDisplay;
  if (IsProxyVariable(name))
    return Kind::kNetworkRoute;
  Kind kind = Kind::kKept;
  size_t best = 0;
  for (const Rule& rule : kRules) {
    const size_t specificity = Specificity(rule.pattern, name);
    if (specificity > best) {
      best = specificity;
      kind = rule.kind;
    }
  }
  return kind;
}

}  // namespace

VariableJudgement JudgeVariable(std::string_view name, std::string_view value) {
  const Kind kind = KindOf(name, value);
  if (kind == Kind::kKept)
    return {};
  // The loader takes nothing from an empty value.
  if (kind == Kind::kReadByTheLoader && !value.empty())
    return {EnvironmentVerdict::kRefuse, EffectOf(kind)};
  return {EnvironmentVerdict::kClear, EffectOf(kind)};
}

std::string GuardEnvironment() {
  // Each with what it would do.
  std::vector<std::pair<std::string, std::string_view>> cleared;
  std::string refused;
  gchar** names = g_listenv();
  for (gchar** name = names; *name; ++name) {
    const char* value = g_getenv(*name);
    const VariableJudgement judgement =
        JudgeVariable(*name, value ? value : "");
    switch (judgement.verdict) {
      case EnvironmentVerdict::kKeep:
        break;
      case EnvironmentVerdict::kClear:
        cleared.emplace_back(*name, judgement.effect);
        break;
      case EnvironmentVerdict::kRefuse:
        refused += (refused.empty() ? "" : ", ") + std::string(*name);
        break;
    }
  }
  g_strfreev(names);
  if (!refused.empty()) {
    return "the environment sets " + refused +
           ", which the program loader acted on before the shell started;"
           " start it without them";
  }
  for (const auto& [name, effect] : cleared) {
    g_unsetenv(name.c_str());
    LOG(WARNING) << "cleared " << name << " from the environment: " << effect;
    // GLib read G_DEBUG as it loaded, and its fatal-warnings and
    // fatal-criticals would let any warning a page provokes end the shell.
    // (GOBJECT_DEBUG, read then too, only prints; nothing undoes it.)
    if (name == "G_DEBUG")
      g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK));
  }
  return std::string();
}

}  // namespace wk
