# The packages scripts/package makes with CPack: a .deb for Linux (plug-ins in /usr/lib/vst and
# /usr/lib/lv2, dependencies found by dpkg-shlibdeps from what the binaries really link) and a
# .zip per Windows target. They land in dist/ of the source tree.
set(CPACK_PACKAGE_NAME ${QLN_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${QLN_VENDOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lunivex and Dravimo, sample-exact delay plug-ins (VST 2.4, LV2)")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "Lunivex delays each stereo channel by its own whole number of samples,\n\
from 0 to 10 ms. Dravimo feeds input 1 into two independently delayed\n\
outputs. Both come with an editor, as VST 2.4 and as LV2 plug-ins.\n\
Also plughost, a command-line VST 2.4 host to inspect, run, show and\n\
time plug-ins.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(QLN_64BIT)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(CPACK_PACKAGE_FILE_NAME ${QLN_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # A contact that Debian's tools accept; the reserved .invalid domain until there is a real one.
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QLN_VENDOR} <packages@quellin.invalid>")
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  # Dependencies from what the binaries link: packaging/deb/shlibdeps.cmake.in.
  set(QLN_DEB_BINARIES
    $<TARGET_FILE:QLN_Lunivex> $<TARGET_FILE:QLN_Dravimo> $<TARGET_FILE:plughost>
    $<TARGET_FILE:qln_lv2_lunivex> $<TARGET_FILE:qln_lv2_lunivex_ui>
    $<TARGET_FILE:qln_lv2_dravimo> $<TARGET_FILE:qln_lv2_dravimo_ui>)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/deb/shlibdeps.cmake.in
    ${CMAKE_BINARY_DIR}/shlibdeps.cmake.in @ONLY)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/shlibdeps.cmake INPUT ${CMAKE_BINARY_DIR}/shlibdeps.cmake.in)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/shlibdeps.cmake)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
endif()

include(CPack)
