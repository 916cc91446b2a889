# Finds the libraries the project links: libpng, zlib and KissFFT everywhere (static ones built
# by scripts/setup for the Windows toolchains), cairo, X11 and libsndfile on Linux, Google Benchmark
# on the plain Linux build only.
if(WIN32)
  set(QLN_DEPS_DIR "" CACHE PATH "Static libpng for this toolchain (lib/, include/), as scripts/setup builds it")
  set(_deps ${QLN_DEPS_DIR})
  if(NOT EXISTS ${_deps}/lib/libpng16.a)
    message(FATAL_ERROR "libpng for ${QLN_TRIPLE} is missing in QLN_DEPS_DIR ('${_deps}'): run scripts/setup first")
  endif()
  add_library(ZLIB::ZLIB STATIC IMPORTED)
  find_library(QLN_ZLIB_A NAMES libz.a REQUIRED)
  set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${QLN_ZLIB_A})
  add_library(PNG::PNG STATIC IMPORTED)
  set_target_properties(PNG::PNG PROPERTIES
    IMPORTED_LOCATION ${_deps}/lib/libpng16.a
    INTERFACE_INCLUDE_DIRECTORIES ${_deps}/include/libpng16
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  if(NOT EXISTS ${_deps}/lib/libkissfft-float.a)
    message(FATAL_ERROR "KissFFT for ${QLN_TRIPLE} is missing in QLN_DEPS_DIR ('${_deps}'): run scripts/setup first")
  endif()
  add_library(qln_kissfft STATIC IMPORTED)
  set_target_properties(qln_kissfft PROPERTIES
    IMPORTED_LOCATION ${_deps}/lib/libkissfft-float.a
    INTERFACE_INCLUDE_DIRECTORIES ${_deps}/include/kissfft
    INTERFACE_COMPILE_DEFINITIONS kiss_fft_scalar=float)
else()
  find_package(ZLIB REQUIRED)
  find_package(PNG 1.6 REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
  add_library(qln_kissfft INTERFACE IMPORTED)
  set_target_properties(qln_kissfft PROPERTIES INTERFACE_LINK_LIBRARIES PkgConfig::KISSFFT)
endif()
# The transforms of the channel line-up (single-precision KissFFT).
add_library(qln::kissfft ALIAS qln_kissfft)

set(QLN_HAVE_BENCHMARK OFF)
if(NOT WIN32 AND NOT QLN_SANITIZE AND NOT QLN_SANITIZE_THREAD)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    set(QLN_HAVE_BENCHMARK ON)
  endif()
endif()
