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

option(TESSERA_TESTS_PER_CASE
       "One CTest test per case of a test program, rather than per program"
       ON)

# Registers a GoogleTest program's cases with CTest (`ARGN` as for
# gtest_discover_tests): one test per case, so that a failure names its case
# and the cases spread over the cores. Where the start of a program costs
# more than all its cases together, the program runs once, with every case:
# under Wine, and under the sanitizers (TESSERA_TESTS_PER_CASE off).
function(tessera_add_tests target)
  if(CMAKE_CROSSCOMPILING OR NOT TESSERA_TESTS_PER_CASE)
    add_test(NAME ${target} COMMAND ${target})
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
