# tessera_build_settings(<target> START_URL <url> [STRICT]
#                        [ALLOWED_ORIGINS <origin>...])
# Compiles into <target> what the running program takes from nowhere else:
# its start address and its lockdown profile. STRICT builds the strict
# profile; ALLOWED_ORIGINS (scheme://host[:port], http or https) are the
# origins besides the start address's that its main frame may show.
function(tessera_build_settings target)
  cmake_parse_arguments(ARG "STRICT" "START_URL" "ALLOWED_ORIGINS" ${ARGN})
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
    "TESSERA_ALLOWED_ORIGINS=\"${origins}\"")
endfunction()

# The product's settings, as this build tree was configured.
set(TESSERA_PRODUCT_SETTINGS START_URL "${TESSERA_START_URL}"
    ALLOWED_ORIGINS ${TESSERA_ALLOWED_ORIGINS})
if(TESSERA_STRICT)
  list(APPEND TESSERA_PRODUCT_SETTINGS STRICT)
endif()
