# A host in an address: a name or an address, or an IPv6 address in
# brackets (two groups).
set(TESSERA_HOST_PATTERN
    "([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])")

# tessera_check_port(<port> <result>): true in <result> when <port> is
# empty or a port number.
function(tessera_check_port port result)
  if(port STREQUAL "" OR (port MATCHES "^[0-9]+$" AND port GREATER 0
                           AND port LESS 65536))
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# tessera_check_start_url(<url>)
# Stops the configuration unless <url> is an http or https address with a
# host, an optional port and an optional path, query or fragment. The strict
# profile keeps the main frame on the start address's origin: an address
# whose origin does not read cleanly would be refused by the rule built
# from it, and the shell would start on its error page.
function(tessera_check_start_url url)
  if(url MATCHES "^https?://${TESSERA_HOST_PATTERN}(:([0-9]+))?([/?#][^\\ \t\r\n]*)?$")
    tessera_check_port("${CMAKE_MATCH_4}" port_ok)
    if(port_ok)
      return()
    endif()
  endif()
  message(FATAL_ERROR "Start address '${url}' is not a web address: write "
                      "http(s)://host[:port][/path], without a user name, "
                      "spaces or backslashes.")
endfunction()

# tessera_check_proxy(<proxy>)
# Stops the configuration unless <proxy> is empty or a proxy address:
# scheme://host[:port], the scheme http, https, socks, socks4, socks4a or
# socks5, and nothing else.
function(tessera_check_proxy proxy)
  if(proxy STREQUAL "")
    return()
  endif()
  set(scheme "(http|https|socks|socks4|socks4a|socks5)://")
  if(proxy MATCHES "^${scheme}${TESSERA_HOST_PATTERN}(:([0-9]+))?$")
    tessera_check_port("${CMAKE_MATCH_5}" port_ok)
    if(port_ok)
      return()
    endif()
  endif()
  message(FATAL_ERROR "Proxy '${proxy}' is not a proxy address: write "
                      "scheme://host[:port], the scheme http, https, socks, "
                      "socks4, socks4a or socks5, without a path.")
endfunction()

# tessera_build_settings(<target> START_URL <url> [STRICT]
#                        [ALLOWED_ORIGINS <origin>...] [PROXY <proxy>])
# Compiles into <target> what the running program takes from nowhere else:
# its start address, its lockdown profile and its proxy. STRICT builds the
# strict profile; ALLOWED_ORIGINS (scheme://host[:port], http or https) are
# the origins besides the start address's that its main frame may show;
# PROXY (see tessera_check_proxy) is the proxy every request goes through,
# none when empty or left out.
function(tessera_build_settings target)
  cmake_parse_arguments(ARG "STRICT" "START_URL;PROXY" "ALLOWED_ORIGINS"
                        ${ARGN})
  tessera_check_start_url("${ARG_START_URL}")
  tessera_check_proxy("${ARG_PROXY}")
  foreach(origin IN LISTS ARG_ALLOWED_ORIGINS)
    if(NOT origin MATCHES "^https?://[A-Za-z0-9.-]+(:[0-9]+)?$"
       AND NOT origin MATCHES "^https?://\\[[0-9A-Fa-f:.]+\\](:[0-9]+)?$")
      message(FATAL_ERROR "Allowed origin '${origin}' is not an origin: "
                          "write scheme://host[:port], http or https, "
                          "without a path.")
    endif()
  endforeach()
  list(JOIN ARG_ALLOWED_ORIGINS " " origins)
  if(ARG_STRICT)
    set(strict true)
  else()
    set(strict false)
  endif()
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/app/build_settings.cc")
  target_compile_definitions(${target} PRIVATE
    "TESSERA_START_URL=\"${ARG_START_URL}\""
    "TESSERA_STRICT=${strict}"
    "TESSERA_ALLOWED_ORIGINS=\"${origins}\""
    "TESSERA_PROXY=\"${ARG_PROXY}\"")
endfunction()

# The product's settings, as this build tree was configured.
set(TESSERA_PRODUCT_SETTINGS START_URL "${TESSERA_START_URL}"
    ALLOWED_ORIGINS ${TESSERA_ALLOWED_ORIGINS} PROXY "${TESSERA_PROXY}")
if(TESSERA_STRICT)
  list(APPEND TESSERA_PRODUCT_SETTINGS STRICT)
endif()
