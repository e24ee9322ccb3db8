# Cross build of the same sources as 64-bit Windows programs (Debian's
# g++-mingw-w64-x86-64-posix): they run under 64-bit Wine where the kernel
# runs no 32-bit code, so the suites see the real Windows headers and entry.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TESSERA_MINGW_TRIPLE x86_64-w64-mingw32)
set(TESSERA_MINGW_SYMBOL_PREFIX "")
set(TESSERA_DLLTOOL_MACHINE i386:x86-64)
set(TESSERA_WINE_NAMES wine64)

include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
