# GoogleTest from Debian's sources, built with the project's own flags for every toolchain, and
# qln_add_gtest(). On Linux every test case is a CTest test of its own (starting a process is
# cheap there, and `ctest -R` then names single cases); under wine, where a start costs far more,
# each test program is one CTest test.
include(GoogleTest)
enable_testing()
set(QLN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${QLN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(t gtest gtest_main gmock gmock_main)
  # Third-party code: keep its warnings from failing our build.
  target_compile_options(${t} PRIVATE -Wno-error)
endforeach()

set(QLN_TEST_TIMEOUT 1200)
# The leak checker's suppressions (system libraries only), for every test of a sanitizer build.
set(QLN_TEST_ENVIRONMENT "")
if(QLN_SANITIZE)
  set(QLN_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
endif()
if(WIN32)
  if(QLN_64BIT)
    set(_arch win64)
  else()
    set(_arch win32)
  endif()
  set(QLN_WINE_ARCH ${_arch})
  set(QLN_WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run ${_arch} ${CMAKE_BINARY_DIR}/wineprefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QLN_WINE_RUN})
  # One wine prefix per build folder, made once; its server runs from before the first test to
  # after the last, so that no test starts while it exits (see cmake/wine-run).
  add_test(NAME wine_start COMMAND ${QLN_WINE_RUN} --start-server)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 1800)
  add_test(NAME wine_stop COMMAND ${QLN_WINE_RUN} --stop-server)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 300)
  # A second prefix whose screen is set to 192 dpi, for the tests of what follows the display's
  # scale; made once and kept in the build folder, its server running only around those tests
  # (fixture wine_dpi), so that the suite's own prefix stays at 96 dpi.
  set(QLN_WINE_DPI_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run ${_arch} ${CMAKE_BINARY_DIR}/wineprefix-dpi)
  add_test(NAME wine_dpi_start COMMAND ${QLN_WINE_DPI_RUN} --start-server --log-pixels 192)
  set_tests_properties(wine_dpi_start PROPERTIES FIXTURES_SETUP wine_dpi TIMEOUT 1800)
  add_test(NAME wine_dpi_stop COMMAND ${QLN_WINE_DPI_RUN} --stop-server)
  set_tests_properties(wine_dpi_stop PROPERTIES FIXTURES_CLEANUP wine_dpi TIMEOUT 300)
endif()

# qln_add_gtest(<target> <sources...>): a GoogleTest executable linked with gtest_main and gmock.
function(qln_add_gtest target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    qln_test_properties(${target})
  else()
    gtest_discover_tests(${target}
      TEST_PREFIX "${target}."
      NO_PRETTY_VALUES
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${QLN_TEST_TIMEOUT} ENVIRONMENT "${QLN_TEST_ENVIRONMENT}")
  endif()
endfunction()

# qln_test_properties(<test>): what every other test of this project needs on its toolchain.
function(qln_test_properties test)
  set_tests_properties(${test} PROPERTIES TIMEOUT ${QLN_TEST_TIMEOUT})
  if(WIN32)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${QLN_TEST_ENVIRONMENT}")
endfunction()
