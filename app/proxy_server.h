// The proxy built into the executable.

#ifndef TESSERA_APP_PROXY_SERVER_H_
#define TESSERA_APP_PROXY_SERVER_H_

// Defined once per executable, from the build's proxy setting:
// "scheme://host[:port]", or empty for none. The running program takes a
// proxy from nowhere else.
extern const char kProxyServer[];

#endif  // TESSERA_APP_PROXY_SERVER_H_
