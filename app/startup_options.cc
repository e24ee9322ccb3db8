#include "app/startup_options.h"

CefRefPtr<CefCommandLine> BuildStartupOptions() {
  CefRefPtr<CefCommandLine> options = CefCommandLine::CreateCommandLine();
  options->Reset();
  options->AppendSwitch("use-alloy-style");
  options->AppendSwitchWithValue("initial-show-state", "maximized");
  // Kept with the other choices for whoever inspects them; the runtime is not
  // given them, as the global settings already name no cache directory and so
  // nothing is cached on disk.
  options->AppendSwitch("disable-application-cache");
  options->AppendSwitch("disable-cache");
  options->AppendSwitch("disable-gpu-shader-disk-cache");
  options->AppendSwitchWithValue("disk-cache-size", "0");
  options->AppendSwitchWithValue("media-cache-size", "0");
  return options;
}
