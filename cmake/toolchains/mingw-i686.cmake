# Cross build of the 32-bit Windows image, the product's (Debian's
# g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TESSERA_MINGW_TRIPLE i686-w64-mingw32)
set(TESSERA_MINGW_SYMBOL_PREFIX _)
set(TESSERA_DLLTOOL_MACHINE i386)
set(TESSERA_WINE_NAMES wine)

include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
