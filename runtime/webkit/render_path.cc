#include "runtime/webkit/render_path.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <X11/Xlib.h>
#include <glib.h>
#include <unistd.h>

#include "include/base/cef_logging.h"
#include "runtime/webkit/paint_memory.h"

namespace wk {

namespace {

// Kernel drivers whose render node draws nothing: GL on them is software.
constexpr std::string_view kSoftwareOnlyDrivers[] = {"vgem", "vkms"};
// Mesa's software rasterisers, as GALLIUM_DRIVER names them.
constexpr std::string_view kSoftwareGalliumDrivers[] = {"llvmpipe", "softpipe",
                                                        "swr"};

bool IsSet(const char* name) {
  const char* value = g_getenv(name);
  return value && *value;
}

bool IsTrue(const char* name) {
  const char* value = g_getenv(name);
  return value && *value && std::strcmp(value, "0") != 0 &&
         g_ascii_strcasecmp(value, "false") != 0;
}

template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view value) {
  for (std::string_view entry : list) {
    if (entry == value)
      return true;
  }
  return false;
}

// Whether GDK will pick X11: it prefers Wayland when there is one, unless
// GDK_BACKEND says otherwise.
// GDK_BACKEND is a list tried in order; "*" stands for GDK's own order.
bool UsesX11() {
  const bool wayland = IsSet("WAYLAND_DISPLAY");
  const bool x11 = IsSet("DISPLAY");
  const char* backends = g_getenv("GDK_BACKEND");
  std::string_view rest = backends && *backends ? backends : "*";
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    const std::string_view backend = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view()
                                           : rest.substr(comma + 1);
    if (backend == "wayland" && wayland)
      return false;
    if (backend == "x11" && x11)
      return true;
    if (backend == "*" && (wayland || x11))
      return !wayland;
  }
  return false;
}

// The connection the display question was asked over. An X server takes
// tens of milliseconds to accept a client right after another one left, so
// it stays open until GTK has its own.
Display*& QuestionConnection() {
  static Display* display = nullptr;
  return display;
}

bool HasDirectRendering() {
  if (!UsesX11())
    return true;
  Display*& display = QuestionConnection();
  if (!display)
    display = XOpenDisplay(nullptr);
  // GTK will report a display it cannot open.
  if (!display)
    return true;
  int opcode = 0;
  int event = 0;
  int error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(display, "DRI2", &opcode, &event, &error);
}

RenderPath& Chosen() {
  static RenderPath path;
  return path;
}

}  // namespace

RenderPath ChooseRenderPath(const MachineFacts& facts) {
  RenderPath path;
  path.software = !facts.has_render_node || facts.gl_forced_software ||
                  !facts.display_direct_rendering ||
                  Contains(kSoftwareOnlyDrivers, facts.render_driver);
  path.use_cairo_renderer = path.software && !facts.gsk_renderer_set;
  path.disable_compositing = path.software && !facts.webkit_compositing_set;
  // GL in GDK serves only GL rendering and WebKit's accelerated pages.
  path.disable_gdk_gl = path.use_cairo_renderer && path.disable_compositing;
  return path;
}

MachineFacts ReadMachineFacts() {
  MachineFacts facts;
  facts.display_direct_rendering = HasDirectRendering();
  std::error_code error;
  // A node that draws and that this user may open; the first of them.
  for (const auto& entry :
       std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) != 0 ||
        access(entry.path().c_str(), R_OK | W_OK) != 0) {
      continue;
    }
    std::error_code link_error;
    const auto link = std::filesystem::read_symlink(
        "/sys/class/drm/" + name + "/device/driver", link_error);
    const std::string driver =
        link_error ? std::string() : link.filename().string();
    if (facts.has_render_node && Contains(kSoftwareOnlyDrivers, driver))
      continue;
    facts.has_render_node = true;
    facts.render_driver = driver;
    if (!Contains(kSoftwareOnlyDrivers, driver))
      break;
  }
  const char* gallium = g_getenv("GALLIUM_DRIVER");
  facts.gl_forced_software =
      IsTrue("LIBGL_ALWAYS_SOFTWARE") ||
      (gallium && Contains(kSoftwareGalliumDrivers, gallium));
  facts.gsk_renderer_set = IsSet("GSK_RENDERER");
  facts.webkit_compositing_set = IsSet("WEBKIT_DISABLE_COMPOSITING_MODE") ||
                                 IsSet("WEBKIT_FORCE_COMPOSITING_MODE");
  return facts;
}

const RenderPath& SelectRenderPath() {
  const MachineFacts facts = ReadMachineFacts();
  RenderPath& path = Chosen();
  path = ChooseRenderPath(facts);
  if (path.use_cairo_renderer)
    g_setenv("GSK_RENDERER", "cairo", TRUE);
  // GDK's switch for no GL: the environment's own GDK_DEBUG is gone by
  // now (environment_guard.h).
  if (path.disable_gdk_gl)
    g_setenv("GDK_DEBUG", "gl-disable", TRUE);
  if (path.use_cairo_renderer)
    KeepPaintMemory();
  LOG(VERBOSE)
      << "rendering: " << (path.software ? "software" : "GPU")
      << " (render node: "
      << (facts.has_render_node
              ? (facts.render_driver.empty() ? "yes" : facts.render_driver)
              : "none")
      << (facts.gl_forced_software ? ", software GL asked" : "")
      << (facts.display_direct_rendering ? "" : ", no direct rendering")
      << (facts.gsk_renderer_set ? ", GSK_RENDERER as set" : "")
      << (facts.webkit_compositing_set ? ", compositing as set" : "") << ")";
  return path;
}

void EndDisplayQuestion() {
  if (Display*& display = QuestionConnection()) {
    XCloseDisplay(display);
    display = nullptr;
  }
}

const RenderPath& CurrentRenderPath() {
  return Chosen();
}

}  // namespace wk
