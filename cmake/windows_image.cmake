# The product is the 32-bit image, whose header values the checker knows;
# the 64-bit build of the same sources exists to run them under 64-bit Wine.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  # python3-pefile is installed for Debian's own interpreter, which another
  # python3 earlier on PATH may hide.
  find_program(TESSERA_PEFILE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH
               REQUIRED)
  set(TESSERA_IMAGE_CHECKER
      "${PROJECT_SOURCE_DIR}/tools/check_windows_image.py")
endif()

# tessera_windows_image(<target>)
# What the Windows loader reads from the executable before any of its code
# runs: a GUI image entered through wWinMain, large-address aware, with a
# 512 KiB main-thread stack (4 KiB committed), the manifest and the two icon
# groups; USER32, ADVAPI32, SHELL32 and SHLWAPI are bound on first use, so
# only libcef.dll and the C runtime are bound at load time. The runtime's
# sandbox library is linked in, and the image exports its two functions.
function(tessera_windows_image target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_libraries(${target} PRIVATE cef_sandbox)
  set(rc "${PROJECT_SOURCE_DIR}/resources/tessera.rc")
  target_sources(${target} PRIVATE "${rc}")
  # The script names its manifest, icons and ids relative to its folder.
  set_source_files_properties("${rc}" PROPERTIES
    INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/resources")
  target_link_options(${target} PRIVATE
    -municode
    # gcc-style drivers split -Wl, values at commas; the stack takes one.
    "SHELL:-Xlinker --stack -Xlinker 0x80000,0x1000"
    "LINKER:--large-address-aware")
  tessera_delay_load(${target} user32 advapi32 shell32 shlwapi)
  if(TESSERA_IMAGE_CHECKER)
    # A build that produces a wrong image fails right here.
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${TESSERA_PEFILE_PYTHON}" "${TESSERA_IMAGE_CHECKER}"
              "$<TARGET_FILE:${target}>"
      VERBATIM)
  endif()
endfunction()
