// How the engine draws, chosen from the machine before GTK starts: GL on a
// GPU, or software where GL would only be emulated on the processor (no
// GPU, a virtual machine, an X server without direct rendering). Software
// GL (Mesa's llvmpipe) costs more memory and start-up time than drawing in
// software outright: GTK's cairo renderer, WebKit without accelerated
// compositing, and no GL in GDK at all (its GL set-up alone loads and
// starts llvmpipe at display open).

#ifndef TESSERA_RUNTIME_WEBKIT_RENDER_PATH_H_
#define TESSERA_RUNTIME_WEBKIT_RENDER_PATH_H_

#include <string>

namespace wk {

// What the choice rests on; read in about a millisecond, without GL.
struct MachineFacts {
  // A GPU render node (/dev/dri/renderD*) and its kernel driver.
  bool has_render_node = false;
  std::string render_driver;
  // Mesa is told to render in software (LIBGL_ALWAYS_SOFTWARE, or
  // GALLIUM_DRIVER naming a software rasteriser).
  bool gl_forced_software = false;
  // The display lets clients render on the GPU directly (on X11, the server
  // has DRI3 or DRI2; Xvfb and remote servers have neither).
  bool display_direct_rendering = true;
  // Set by the user or the administrator; each wins over the choice.
  bool gsk_renderer_set = false;
  bool webkit_compositing_set = false;
};

struct RenderPath {
  bool software = false;
  // What the engine sets: GSK_RENDERER=cairo and, when both drawing paths
  // are its to choose, GDK_DEBUG=gl-disable, before GTK starts; WebKit's
  // hardware-acceleration policy "never" on every web view.
  bool use_cairo_renderer = false;
  bool disable_compositing = false;
  bool disable_gdk_gl = false;

  bool operator==(const RenderPath&) const = default;
};

RenderPath ChooseRenderPath(const MachineFacts& facts);

// The facts of this machine, process environment and display (asked over
// a short connection of its own, as GTK has none yet).
MachineFacts ReadMachineFacts();

// Before GTK starts: reads the facts, chooses, and sets GTK's side (with
// the cairo renderer, the UI process also keeps its frames' memory while it
// paints, paint_memory.h); the path stays for the web views made later. A
// short record of the choice goes to the log at VERBOSE severity.
const RenderPath& SelectRenderPath();
// Closes the connection the display question was asked over, once GTK has
// opened its own (or failed to).
void EndDisplayQuestion();
// The path chosen by SelectRenderPath, or the GPU path before it ran.
const RenderPath& CurrentRenderPath();

}  // namespace wk

#endif  // TESSERA_RUNTIME_WEBKIT_RENDER_PATH_H_
