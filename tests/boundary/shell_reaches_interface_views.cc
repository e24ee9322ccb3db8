// The shell names the interface's views without the interface's prefix:
// "views/" is the shell's own folder.
#include "views/cef_window.h"
