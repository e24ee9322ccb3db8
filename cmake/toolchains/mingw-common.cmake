# What the MinGW-w64 cross builds share (Debian's g++-mingw-w64-*-posix);
# the including file names the target first: CMAKE_SYSTEM_PROCESSOR,
# TESSERA_MINGW_TRIPLE, TESSERA_MINGW_SYMBOL_PREFIX (what the C compiler puts
# before a symbol's name), TESSERA_DLLTOOL_MACHINE (llvm-dlltool's -m) and
# TESSERA_WINE_NAMES (the Wine loader that runs the target's programs). The
# posix-threads compilers are the ones whose libstdc++ has std::thread and
# std::mutex, which the engine and GoogleTest need.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${TESSERA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESSERA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TESSERA_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TESSERA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine on the build machine. Debian keeps the
# loaders of both widths in /usr/lib/wine, and its "wine" wrapper picks the
# 32-bit one whenever wine32 is installed.
find_program(TESSERA_WINE NAMES ${TESSERA_WINE_NAMES} PATHS /usr/lib/wine)
if(TESSERA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TESSERA_WINE}")
endif()

# Windows-only build rules, applied right after project().
set(CMAKE_PROJECT_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/../windows.cmake")
