// Stopping the shell from outside: a service manager, a terminal.

#ifndef TESSERA_APP_STOP_REQUEST_H_
#define TESSERA_APP_STOP_REQUEST_H_

// Closes every browser as its window's close would, but without asking the
// pages (beforeunload): whoever stops a kiosk does not wait for a dialog.
// Once the last browser has closed, the message loop ends as it always
// does. Any thread, once the runtime is initialised.
void RequestStop();

#endif  // TESSERA_APP_STOP_REQUEST_H_
