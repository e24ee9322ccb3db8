# GoogleTest for the cross build: Debian ships it for the build machine only,
# so it is compiled here from Debian's sources (the googletest package), under
# the GTest:: names that find_package(GTest) gives on Linux.
set(TESSERA_GOOGLETEST_SOURCE_DIR "/usr/src/googletest"
    CACHE PATH "GoogleTest sources, compiled for the Windows target")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${TESSERA_GOOGLETEST_SOURCE_DIR}"
                 "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
