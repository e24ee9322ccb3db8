// What the shell is built with, as the application hands it to the handler
// and the window delegates: they never read the build themselves, so one
// program can run them with either profile.

#ifndef TESSERA_HANDLER_SHELL_SETTINGS_H_
#define TESSERA_HANDLER_SHELL_SETTINGS_H_

#include <string>

struct ShellSettings {
  // Where the first browser starts, and where a browser whose page process
  // died comes back to when its main frame showed no address.
  std::string start_address;
  // The strict profile refuses file choosers, printing, drops, drags out,
  // the desktop's clipboards, permissions and fullscreen, keeps the main
  // frame on the application's origins and the window maximised; the
  // default leaves those to the runtime.
  bool strict_lockdown = false;
  // The origins besides the start address's that the strict profile lets
  // the main frame show, separated by spaces.
  std::string allowed_origins;
};

#endif  // TESSERA_HANDLER_SHELL_SETTINGS_H_
