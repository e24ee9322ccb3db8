# The configure-time checks of the built-in start address and proxy: every
# value each must take passes, every one it must refuse stops the
# configuration. Run with cmake -P; each case runs this script again with
# -DCHECK=<check> -DVALUE=<value>, as a configuration of its own.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/build_settings.cmake")

if(DEFINED CHECK)
  cmake_language(CALL "tessera_check_${CHECK}" "${VALUE}")
  return()
endif()

set(start_url_taken
  "https://exam.example/app/start"
  "http://127.0.0.1:47814/"
  "http://127.0.0.1:47814"
  "https://exam.example:8443/app?lang=en#top"
  "http://[::1]:8080/start"
  "https://EXAM.example/")
set(start_url_refused
  ""
  "exam.example/app/start"
  "ftp://exam.example/"
  "file:///etc/passwd"
  "data:text/html,hi"
  "about:blank"
  "https://"
  "https:exam.example"
  "https://user@exam.example/"
  "https://exam.example@evil.example/"
  "https://evil.example\\@exam.example/"
  "https://exam.example:0/"
  "https://exam.example:65536/"
  "https://exam.example:/"
  "https://exam.example:8o/"
  "https://exam example/"
  "https://exam.example/a b"
  "https://-exam.example/"
  "https://[::1/")
set(proxy_taken
  ""
  "http://proxy.example:3128"
  "https://proxy.example"
  "socks://10.0.0.1:1080"
  "socks4://proxy"
  "socks4a://proxy:1"
  "socks5://[::1]:1080"
  "http://127.0.0.1:65535")
set(proxy_refused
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
foreach(check IN ITEMS start_url proxy)
  foreach(outcome IN ITEMS taken refused)
    foreach(value IN LISTS ${check}_${outcome})
      execute_process(
        COMMAND "${CMAKE_COMMAND}" "-DCHECK=${check}" "-DVALUE=${value}" -P
                "${CMAKE_CURRENT_LIST_FILE}"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
      if((outcome STREQUAL "taken") AND NOT result EQUAL 0)
        list(APPEND wrong "${check} '${value}' refused")
      elseif((outcome STREQUAL "refused") AND result EQUAL 0)
        list(APPEND wrong "${check} '${value}' taken")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "; " wrong)
  message(FATAL_ERROR "The setting checks got these wrong: ${wrong}")
endif()
