// What the engine does with each variable of its environment at start.

#include "runtime/webkit/environment_guard.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace wk {
namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

// Checks the guard at two levels. Each row of a table goes through JudgeVariable, whose verdict is
// compared without setting any variable; the fixture tests then fill the process's own
// environment, run GuardEnvironment and look at the names left over, the text returned and, for
// clearing, the records on stderr. Since that environment is shared by the whole process, the
// fixture saves and empties it before each test and puts it back afterwards.
struct VariableCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold just
  // letters, digits or underscores, or GoogleTest rejects it.
  std::string name;
  const char* variable;
  // Part of the case, not mere filler: LD_PRELOAD is refused with "/tmp/x.so" but cleared with "",
  // and GDK_BACKEND is kept with "x11" but cleared with "broadway".
  const char* value;
  EnvironmentVerdict verdict;
};

constexpr EnvironmentVerdict kKeep = EnvironmentVerdict::kKeep;
constexpr EnvironmentVerdict kClear = EnvironmentVerdict::kClear;
constexpr EnvironmentVerdict kRefuse = EnvironmentVerdict::kRefuse;

class JudgeVariableTest : public testing::TestWithParam<VariableCase> {};

// Ties the two result fields together: GTK_DEBUG=interactive must give kClear and a non-empty
// effect, HOME=/home/user must give kKeep and an empty one. A new verdict other than kKeep would
// have to come with an effect too.
TEST_P(JudgeVariableTest, JudgesByNameAndValue) {
  const VariableCase& c = GetParam();
  const VariableJudgement judgement = JudgeVariable(c.variable, c.value);
  EXPECT_EQ(judgement.verdict, c.verdict);
  // A record says what a variable would have done; a kept one needs none.
  EXPECT_EQ(judgement.effect.empty(), c.verdict == kKeep);
}

// Neighbouring rows mark the borders of a rule, so change them as pairs. "x11,broadway" is cleared
// while "wayland,x11" stays, so one entry in the list decides; WEBKIT_DEBUG is cleared while
// WEBKIT_DISABLE_COMPOSITING_MODE is an exception within the same prefix; HTTPS_PROXY is cleared
// while HTTP_PROXY_USER and a bare "_proxy" stay.
INSTANTIATE_TEST_SUITE_P(
    Table,
    JudgeVariableTest,
    testing::Values(
        // Inspectors and debugging.
        VariableCase{"RemoteInspector", "WEBKIT_INSPECTOR_SERVER",
                     "127.0.0.1:9222", kClear},
        VariableCase{"HttpInspector", "WEBKIT_INSPECTOR_HTTP_SERVER",
                     "127.0.0.1:9223", kClear},
        VariableCase{"GtkInspector", "GTK_DEBUG", "interactive", kClear},
        VariableCase{"GtkInspectorDisplay", "GTK_INSPECTOR_DISPLAY", ":9",
                     kClear},
        VariableCase{"GdkDebug", "GDK_DEBUG", "portals", kClear},
        VariableCase{"GlibFatalWarnings", "G_DEBUG", "fatal-warnings", kClear},
        VariableCase{"GStreamerDebugFile", "GST_DEBUG_FILE", "/tmp/log",
                     kClear},
        // Switches of the engine's own, by their namespace.
        VariableCase{"DollarVm", "JSC_useDollarVM", "1", kClear},
        VariableCase{"WebKitDebug", "WEBKIT_DEBUG", "all", kClear},
        VariableCase{"AngleFeatures", "ANGLE_FEATURE_OVERRIDES_DISABLED",
                     "robustBufferAccess", kClear},
        VariableCase{"SandboxSwitch",
                     "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", kClear},
        // Code and data from elsewhere.
        VariableCase{"InjectedBundle", "WEBKIT_INJECTED_BUNDLE_PATH", "/tmp/b",
                     kClear},
        VariableCase{"GioModules", "GIO_EXTRA_MODULES", "/tmp/m", kClear},
        VariableCase{"GioBackendChoice", "GIO_USE_TLS", "openssl", kClear},
        VariableCase{"ResourceOverlays", "G_RESOURCE_OVERLAYS",
                     "/org/gtk/libgtk=/tmp/o", kClear},
        VariableCase{"GtkModules", "GTK_PATH", "/tmp/g", kClear},
        VariableCase{"PixbufLoaders", "GDK_PIXBUF_MODULE_FILE", "/tmp/l",
                     kClear},
        VariableCase{"GStreamerPlugins", "GST_PLUGIN_PATH_1_0", "/tmp/p",
                     kClear},
        VariableCase{"EglVendors", "__EGL_VENDOR_LIBRARY_FILENAMES",
                     "/tmp/v.json", kClear},
        VariableCase{"VulkanDrivers", "VK_ICD_FILENAMES", "/tmp/i.json",
                     kClear},
        VariableCase{"MesaShaderReplacement", "MESA_SHADER_READ_PATH", "/tmp/s",
                     kClear},
        VariableCase{"GalliumTrace", "GALLIUM_TRACE", "/tmp/t.xml", kClear},
        VariableCase{"VaapiDrivers", "LIBVA_DRIVERS_PATH", "/tmp/d", kClear},
        // The network's route, in any case.
        VariableCase{"HttpProxy", "http_proxy", "http://127.0.0.1:3128",
                     kClear},
        VariableCase{"HttpsProxyUpper", "HTTPS_PROXY", "http://127.0.0.1:3128",
                     kClear},
        VariableCase{"AllProxy", "all_proxy", "socks5://127.0.0.1:1080",
                     kClear},
        VariableCase{"NoProxy", "NO_PROXY", "*", kClear},
        VariableCase{"ProxyInMixedCase", "Socks_Proxy", "127.0.0.1:1080",
                     kClear},
        VariableCase{"HostAliases", "HOSTALIASES", "/tmp/hosts", kClear},
        // TLS.
        VariableCase{"KeyLog", "SSLKEYLOGFILE", "/tmp/keys", kClear},
        VariableCase{"GnutlsPriority", "G_TLS_GNUTLS_PRIORITY", "NORMAL:+SHA1",
                     kClear},
        VariableCase{"GnutlsSystemPriority", "GNUTLS_SYSTEM_PRIORITY_FILE",
                     "/tmp/p", kClear},
        VariableCase{"CertificateFile", "SSL_CERT_FILE", "/tmp/ca.pem", kClear},
        VariableCase{"TrustModuleServer", "P11_KIT_SERVER_ADDRESS",
                     "unix:path=/tmp/p11", kClear},
        // Displays other than this screen's.
        VariableCase{"Broadway", "GDK_BACKEND", "broadway", kClear},
        VariableCase{"BroadwayAfterX11", "GDK_BACKEND", "x11,broadway", kClear},
        VariableCase{"BroadwayDisplay", "BROADWAY_DISPLAY", ":5", kClear},
        // What the loader used before main.
        VariableCase{"Preload", "LD_PRELOAD", "/tmp/x.so", kRefuse},
        VariableCase{"Audit", "LD_AUDIT", "/tmp/a.so", kRefuse},
        VariableCase{"LibraryPath", "LD_LIBRARY_PATH", "/tmp/lib", kRefuse},
        VariableCase{"Tunables", "GLIBC_TUNABLES", "glibc.cpu.x86_shstk=off",
                     kRefuse},
        VariableCase{"EmptyPreloadLoadedNothing", "LD_PRELOAD", "", kClear},
        // Rendering choices stay, also inside a namespace that goes.
        VariableCase{"Renderer", "GSK_RENDERER", "cairo", kKeep},
        VariableCase{"SoftwareGl", "LIBGL_ALWAYS_SOFTWARE", "1", kKeep},
        VariableCase{"GalliumDriver", "GALLIUM_DRIVER", "llvmpipe", kKeep},
        VariableCase{"CompositingOff", "WEBKIT_DISABLE_COMPOSITING_MODE", "1",
                     kKeep},
        VariableCase{"CompositingForced", "WEBKIT_FORCE_COMPOSITING_MODE", "1",
                     kKeep},
        VariableCase{"DmabufRendererOff", "WEBKIT_DISABLE_DMABUF_RENDERER", "1",
                     kKeep},
        VariableCase{"GpuChoice", "DRI_PRIME", "1", kKeep},
        VariableCase{"X11", "GDK_BACKEND", "x11", kKeep},
        VariableCase{"WaylandThenX11", "GDK_BACKEND", "wayland,x11", kKeep},
        VariableCase{"AnyBackend", "GDK_BACKEND", "*", kKeep},
        VariableCase{"LauncherEntry", "GIO_LAUNCHED_DESKTOP_FILE",
                     "/usr/share/applications/tessera.desktop", kKeep},
        // The session's own.
        VariableCase{"Display", "DISPLAY", ":0", kKeep},
        VariableCase{"WaylandDisplay", "WAYLAND_DISPLAY", "wayland-0", kKeep},
        VariableCase{"Home", "HOME", "/home/user", kKeep},
        VariableCase{"RuntimeFolder", "XDG_RUNTIME_DIR", "/run/user/1000",
                     kKeep},
        VariableCase{"Accessibility", "GTK_A11Y", "none", kKeep},
        VariableCase{"Language", "LANG", "de_DE.UTF-8", kKeep},
        VariableCase{"BindNow", "LD_BIND_NOW", "1", kKeep},
        // Prefixes hold at the start of a name, proxies at its end.
        VariableCase{"PrefixInside", "MY_GST_DEBUG", "1", kKeep},
        VariableCase{"NamespaceWithoutSeparator", "WEBKITX", "1", kKeep},
        VariableCase{"ProxyNotAtTheEnd", "HTTP_PROXY_USER", "me", kKeep},
        VariableCase{"ProxyEndingAlone", "_proxy", "x", kKeep}),
    [](const testing::TestParamInfo<VariableCase>& info) {
      // Without this, GoogleTest would number the rows, and inserting one would rename the tests
      // after it.
      return info.param.name;
    });

// Runs each case in an environment of its own: only what the case sets.
class GuardEnvironmentTest : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the clearing; g_get_environ copies the strings, so they outlive the
    // variables they came from.
    saved_ = g_get_environ();
    ClearEnvironment();
  }

  void TearDown() override {
    // Drops what the test set or the guard left, which restoring alone would not remove where the
    // saved environment lacks that name.
    ClearEnvironment();
    for (gchar** entry = saved_; *entry; ++entry) {
      const std::string text(*entry);
      // Splits at the first '=' because a value may hold more of them:
      // "GLIBC_TUNABLES=glibc.cpu.x86_shstk=off" splits at 14 and keeps "glibc.cpu.x86_shstk=off"
      // whole.
      const size_t equals = text.find('=');
      g_setenv(text.substr(0, equals).c_str(), text.substr(equals + 1).c_str(),
               TRUE);
    }
    g_strfreev(saved_);
  }

  static void ClearEnvironment() {
    // g_listenv returns a list of its own, so unsetting variables during the walk does not disturb
    // it.
    gchar** names = g_listenv();
    for (gchar** name = names; *name; ++name)
      g_unsetenv(*name);
    g_strfreev(names);
  }

  // Adds to what is already set and overwrites a name given twice, so calls can be stacked: the
  // refusal test ends up with seven entries from kHostile and two of its own.
  static void Set(
      const std::vector<std::pair<const char*, const char*>>& variables) {
    for (const auto& [name, value] : variables)
      g_setenv(name, value, TRUE);
  }

  // The order is whatever the environment gives, so callers compare without regard to it. Values
  // are not included.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    gchar** list = g_listenv();
    for (gchar** name = list; *name; ++name)
      names.emplace_back(*name);
    g_strfreev(list);
    return names;
  }

 private:
  // Owned from SetUp until TearDown frees it.
  gchar** saved_ = nullptr;
};

// Every entry must be one that gets cleared. One that is refused, such as a non-empty LD_PRELOAD,
// would make the guard return a failure and leave the rest in place.
const std::vector<std::pair<const char*, const char*>> kHostile = {
    {"WEBKIT_INSPECTOR_SERVER", "127.0.0.1:9222"},
    {"GTK_DEBUG", "interactive"},
    {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1"},
    {"GIO_EXTRA_MODULES", "/tmp/m"},
    {"https_proxy", "http://127.0.0.1:3128"},
    {"SSLKEYLOGFILE", "/tmp/keys"},
    {"GDK_BACKEND", "broadway"},
};
// Must share no name with kHostile, as the clearing test expects exactly these names to remain.
const std::vector<std::pair<const char*, const char*>> kHarmless = {
    {"HOME", "/home/user"},
    {"DISPLAY", ":0"},
    {"GSK_RENDERER", "cairo"},
    {"GALLIUM_DRIVER", "llvmpipe"},
};

// Whether `records` hold a WARNING record of the guard's that names
// `variable` as cleared.
bool WarnsOfClearing(const std::string& records, const std::string& variable) {
  std::istringstream lines(records);
  for (std::string line; std::getline(lines, line);) {
    // Both parts must be on the same line. The match stops at the bracket, so the source line in
    // the record may change, and the space after the name keeps GTK_DEBUG from matching a longer
    // name that begins with it.
    if (line.starts_with("[WARNING:environment_guard.cc(") &&
        line.find("cleared " + variable + " ") != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST_F(GuardEnvironmentTest, ClearsWhatOpensTheEngineWithARecordEach) {
  Set(kHostile);
  Set(kHarmless);
  testing::internal::CaptureStderr();
  const std::string failure = GuardEnvironment();
  // Ends the capture before the first expectation, so that failure messages reach the real stderr.
  const std::string records = testing::internal::GetCapturedStderr();

  EXPECT_EQ("", failure);
  std::vector<std::string> kept;
  for (const auto& [name, value] : kHarmless)
    kept.emplace_back(name);
  // An exact match covers both directions: nothing hostile is left and nothing harmless is lost.
  EXPECT_THAT(Names(), UnorderedElementsAreArray(kept));
  // Names() shows just that the variable exists; this checks that its value came through
  // unchanged.
  EXPECT_STREQ("cairo", g_getenv("GSK_RENDERER"));
  for (const auto& [name, value] : kHostile)
    EXPECT_TRUE(WarnsOfClearing(records, name)) << name << "\n" << records;
  for (const auto& [name, value] : kHarmless)
    EXPECT_FALSE(WarnsOfClearing(records, name)) << name;
}

// Mixes variables to clear with two to refuse. Refusal wins as a whole: all nine stay set, even
// those that would be cleared on their own.
TEST_F(GuardEnvironmentTest, RefusesWhatTheLoaderReadAndChangesNothing) {
  Set(kHostile);
  Set({{"LD_PRELOAD", "/tmp/x.so"}, {"LD_LIBRARY_PATH", "/tmp/lib"}});
  const std::vector<std::string> before = Names();

  const std::string failure = GuardEnvironment();

  // Both names are expected, so the guard may not stop at the first one it refuses.
  EXPECT_THAT(failure, HasSubstr("LD_PRELOAD"));
  EXPECT_THAT(failure, HasSubstr("LD_LIBRARY_PATH"));
  EXPECT_THAT(failure, testing::Not(HasSubstr("GTK_DEBUG")));
  EXPECT_THAT(Names(), UnorderedElementsAreArray(before));
}

TEST_F(GuardEnvironmentTest, UndoesTheFatalMaskGlibTookFromGDebug) {
  // As GLib sets it from G_DEBUG=fatal-warnings as it loads.
  const GLogLevelFlags before_the_test =
      g_log_set_always_fatal(static_cast<GLogLevelFlags>(
          G_LOG_FATAL_MASK | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL));
  // Setting the variable now does not change GLib's mask, which is why the mask is set by hand
  // above; the variable gives the guard the cause to act on.
  Set({{"G_DEBUG", "fatal-warnings"}});

  // An EXPECT, since an ASSERT would return on failure and skip the restoring of the mask below.
  EXPECT_EQ("", GuardEnvironment());

  // GLib hands out the mask only as the return value of setting a new one, so this call both reads
  // what the guard left and restores the earlier mask. Left fatal, a later warning would abort the
  // whole test process.
  const GLogLevelFlags after = g_log_set_always_fatal(before_the_test);
  EXPECT_EQ(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK), after);
}

}  // namespace
}  // namespace wk
