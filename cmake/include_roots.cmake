# Include roots that hold exactly what a target may see. Each is a folder of
# the build tree with links to source folders, so that `#include "views/..."`
# in the shell can only mean the shell's views, and `#include "include/..."`
# only the runtime interface, as the real runtime's headers are included.

# tessera_include_root(<variable> <name> <link>=<source folder>...)
# Makes build/include_roots/<name> with one link per pair and sets
# <variable> to its path.
function(tessera_include_root variable name)
  set(root "${PROJECT_BINARY_DIR}/include_roots/${name}")
  file(MAKE_DIRECTORY "${root}")
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 link)
    list(GET parts 1 target)
    if(NOT EXISTS "${root}/${link}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${target}" "${root}/${link}"
           SYMBOLIC)
    endif()
  endforeach()
  set(${variable} "${root}" PARENT_SCOPE)
endfunction()

# The runtime interface, included as "include/...".
tessera_include_root(TESSERA_INTERFACE_ROOT interface include=runtime/include)
# The shell's own folders and the Windows calls it makes.
tessera_include_root(TESSERA_SHELL_ROOT shell
  app=app views=views handler=handler platform=platform)
# The same without the application's entry and build settings: what the
# client code the runtime calls back sees, so that it takes its settings as
# values and never reads the build.
tessera_include_root(TESSERA_CLIENT_ROOT client
  views=views handler=handler platform=platform)
