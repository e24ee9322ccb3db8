# Cross build of the 32-bit Windows image with MinGW-w64 (Debian's
# g++-mingw-w64-i686). The posix-threads compilers are the ones whose
# libstdc++ has std::thread and std::mutex, which the engine and GoogleTest
# need.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(TESSERA_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TESSERA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSERA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSERA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSERA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine on the build machine.
find_program(TESSERA_WINE wine)
if(TESSERA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TESSERA_WINE}")
endif()

# Windows-only build rules, applied right after project().
set(CMAKE_PROJECT_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/../windows.cmake")
