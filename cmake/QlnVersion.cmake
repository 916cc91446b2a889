# The one version of everything shipped (project(VERSION) in the top-level file): the packages,
# plughost --version and, on Windows, the version resource that hosts and Explorer show.
set(QLN_VENDOR "Quellin")
# The package's name, also the folder of its documents (share/doc/<name>, as Debian has it).
set(QLN_PACKAGE_NAME quellin-delay-plugins)
set(QLN_DOC_INSTALL_DIR share/doc/${QLN_PACKAGE_NAME})
# Where hosts look for plug-ins by default: Debian's plug-in packages use lib/vst under the
# prefix; on Windows the archive holds a flat VST2 folder to copy into the host's plug-in folder.
if(WIN32)
  set(QLN_VST_INSTALL_DIR VST2)
else()
  set(QLN_VST_INSTALL_DIR lib/vst)
endif()
set(QLN_COPYRIGHT_YEAR 2026)

# qln_version_resource(<target> PRODUCT <name> DESCRIPTION <text>): on Windows, gives the target a
# version resource; elsewhere does nothing.
function(qln_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(ARG "" "PRODUCT;DESCRIPTION" "" ${ARGN})
  get_target_property(type ${target} TYPE)
  set(QLN_RC_TYPE VFT_DLL)
  set(suffix .dll)
  if(type STREQUAL "EXECUTABLE")
    set(QLN_RC_TYPE VFT_APP)
    set(suffix .exe)
  endif()
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(QLN_RC_NAME ${name})
  set(QLN_RC_FILE ${name}${suffix})
  set(QLN_RC_PRODUCT ${ARG_PRODUCT})
  set(QLN_RC_DESCRIPTION ${ARG_DESCRIPTION})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
