# What every GoogleTest program of the project shares.
#
# The test framework's headers are parsed once per program rather than once
# per file: they take most of a test file's compile time. A test's own code
# is not what is measured or shipped, so outside Debug builds it is compiled
# with light optimisation and line tables only; the product code it drives
# comes from the libraries, built as the product is.
function(tessera_test_program target)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(headers <gtest/gtest.h>)
  if("GTest::gmock" IN_LIST libraries)
    list(APPEND headers <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  target_compile_options(${target} PRIVATE
                         "$<$<NOT:$<CONFIG:Debug>>:-O1;-g1>")
endfunction()
