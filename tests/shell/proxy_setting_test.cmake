# The configure-time check of the built-in proxy (TESSERA_PROXY): every
# address it must take passes, every one it must refuse stops the
# configuration. Run with cmake -P; each case runs this script again with
# -DPROXY=<value>, as a configuration of its own.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/build_settings.cmake")

if(DEFINED PROXY)
  tessera_check_proxy("${PROXY}")
  return()
endif()

set(taken
  ""
  "http://proxy.example:3128"
  "https://proxy.example"
  "socks://10.0.0.1:1080"
  "socks4://proxy"
  "socks4a://proxy:1"
  "socks5://[::1]:1080"
  "http://127.0.0.1:65535")
set(refused
  "ftp://proxy.example:21"
  "proxy.example:3128"
  "http://"
  "http://proxy.example/"
  "http://proxy.example/path"
  "http://user@proxy.example"
  "http://proxy.example:0"
  "http://proxy.example:65536"
  "http://proxy.example:"
  "http://-proxy.example"
  "HTTP://proxy.example"
  "http://proxy example")

set(wrong "")
foreach(outcome IN ITEMS taken refused)
  foreach(value IN LISTS ${outcome})
    execute_process(
      COMMAND "${CMAKE_COMMAND}" "-DPROXY=${value}" -P
              "${CMAKE_CURRENT_LIST_FILE}"
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if((outcome STREQUAL "taken") AND NOT result EQUAL 0)
      list(APPEND wrong "'${value}' refused")
    elseif((outcome STREQUAL "refused") AND result EQUAL 0)
      list(APPEND wrong "'${value}' taken")
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "; " wrong)
  message(FATAL_ERROR "The proxy check got these wrong: ${wrong}")
endif()
