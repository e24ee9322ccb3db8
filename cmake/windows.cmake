# Build rules of the Windows programs (MinGW-w64 cross build): a static C++
# runtime, executables linked by lld, and the system libraries that the
# executable binds on first use.

enable_language(RC)

# Every image carries its own libstdc++, libgcc and winpthreads, so nothing
# but Windows and libcef.dll has to sit next to it.
add_link_options(-static)

# GNU ld cannot delay-load (the headers' dllimport makes it drop the stubs),
# so executables are linked by lld, with clang as the driver. clang does not
# find Debian's "12-posix" GCC folder on its own: it is named here, with the
# posix-threads library that GCC's driver would have added.
find_program(TESSERA_CLANGXX NAMES clang++ clang++-14 REQUIRED)
find_program(TESSERA_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
find_program(TESSERA_MINGW_NM ${TESSERA_MINGW_TRIPLE}-nm REQUIRED)
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE _tessera_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(TESSERA_GCC_LIBRARY_DIR "${_tessera_libgcc}" DIRECTORY)
set(CMAKE_CXX_LINK_EXECUTABLE
    "${TESSERA_CLANGXX} --target=${TESSERA_MINGW_TRIPLE} -fuse-ld=lld -L${TESSERA_GCC_LIBRARY_DIR} <FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES> -lpthread")

# Test programs run under Wine, which discovery at build time would need too.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# lld delay-loads only what a short import library names; MinGW ships long
# ones. The short ones are made from the long ones' symbols, with the stdcall
# decoration (32-bit only) kept for the linker and dropped from the DLL's
# names (-k).
set(TESSERA_SHORT_IMPORT_DIR "${PROJECT_BINARY_DIR}/short-import-libs")
function(_tessera_short_import_library dll)
  set(long "${CMAKE_FIND_ROOT_PATH}/lib/lib${dll}.a")
  set(def "${TESSERA_SHORT_IMPORT_DIR}/${dll}.def")
  set(short "${TESSERA_SHORT_IMPORT_DIR}/lib${dll}.a")
  if(EXISTS "${short}" AND NOT "${long}" IS_NEWER_THAN "${short}")
    return()
  endif()
  execute_process(COMMAND ${TESSERA_MINGW_NM} --defined-only "${long}"
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  set(imp "I __imp_${TESSERA_MINGW_SYMBOL_PREFIX}")
  string(REGEX MATCHALL "${imp}[^\n]+" imports "${symbols}")
  list(TRANSFORM imports REPLACE "^${imp}" "")
  list(REMOVE_DUPLICATES imports)
  list(JOIN imports "\n" exports)
  file(WRITE "${def}" "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
  execute_process(
    COMMAND ${TESSERA_LLVM_DLLTOOL} -m ${TESSERA_DLLTOOL_MACHINE} -k
            -d "${def}" -l "${short}"
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# tessera_delay_load(<target> <dll>...)
# The target binds each of these system DLLs on first use; they stay out of
# its import table.
function(tessera_delay_load target)
  foreach(dll IN LISTS ARGN)
    _tessera_short_import_library(${dll})
    target_link_options(${target} PRIVATE "LINKER:--delayload=${dll}.dll")
  endforeach()
  # Searched before MinGW's own folder, so the short libraries win.
  target_link_options(${target} PRIVATE "-L${TESSERA_SHORT_IMPORT_DIR}")
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# Windows looks for libcef.dll next to the executable first: every program
# sits beside the sim engine's copy (see tessera_add_runtime_library).
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/sim")

include("${CMAKE_CURRENT_LIST_DIR}/windows_image.cmake")
