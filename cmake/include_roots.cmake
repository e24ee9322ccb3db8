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
      get_filename_component(parent "${root}/${link}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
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

# The runtime's parts, each included by its repository path: the code every
# part shares, the core, and one root per engine and per Windows-only part.
# A target gets the roots of what it may use, so an engine cannot name
# another engine's files, nor anything of the shell.
tessera_include_root(TESSERA_RUNTIME_COMMON_ROOT runtime_common
  runtime/common=runtime/common)
tessera_include_root(TESSERA_RUNTIME_CORE_ROOT runtime_core
  runtime/core=runtime/core)
tessera_include_root(TESSERA_SIM_ENGINE_ROOT engine_sim
  runtime/sim=runtime/sim)
tessera_include_root(TESSERA_WEBKIT_ENGINE_ROOT engine_webkit
  runtime/webkit=runtime/webkit)
tessera_include_root(TESSERA_SANDBOX_ROOT sandbox_win
  runtime/sandbox_win=runtime/sandbox_win)
