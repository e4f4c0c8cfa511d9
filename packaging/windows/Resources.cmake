# SPDX-License-Identifier: GPL-3.0-or-later
# Windows resources for the programs and libraries of Tolmar Editor: version information
# from the project's version, the application manifest (per-monitor DPI awareness,
# common controls 6, Windows 10 and 11, long paths) and, for programs, icons. Compiled
# by the MinGW resource compiler. Used by the editor's project and by the 32-bit helper's.
#
#   tolmar_windows_resources(TARGET "Description" [ICON] [DOCUMENT_ICON])
#
# ICON gives the program the application icon (resource 1), DOCUMENT_ICON adds the icon
# of a .moo file (resource 2), which the installer's file type shows.
enable_language(RC)
set(TOLMAR_WINDOWS_DIR ${CMAKE_CURRENT_LIST_DIR})

# The one version: the project() line of the editor's top CMakeLists.txt.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../../CMakeLists.txt tolmar_project_line
     REGEX "^project\\(TolmarEditor VERSION")
string(REGEX MATCH "VERSION ([0-9.]+)" _ "${tolmar_project_line}")
set(TOLMAR_VERSION ${CMAKE_MATCH_1})
string(REPLACE "." ";" tolmar_version_parts "${TOLMAR_VERSION}")
list(LENGTH tolmar_version_parts tolmar_version_count)
while(tolmar_version_count LESS 4)
  list(APPEND tolmar_version_parts 0)
  math(EXPR tolmar_version_count "${tolmar_version_count} + 1")
endwhile()
string(REPLACE ";" "," TOLMAR_VERSION_COMMAS "${tolmar_version_parts}")
string(REPLACE ";" "." TOLMAR_VERSION_QUAD "${tolmar_version_parts}")
set(TOLMAR_COPYRIGHT_YEAR 2026)

function(tolmar_windows_resources target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ICON;DOCUMENT_ICON" "" "")
  get_target_property(type ${target} TYPE)
  get_target_property(output_name ${target} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${target})
  endif()
  set(TOLMAR_RESOURCE_DESCRIPTION "${description}")
  set(TOLMAR_MANIFEST_NAME "TolmarMOO.TolmarEditor.${output_name}")
  if(type STREQUAL "SHARED_LIBRARY")
    set(TOLMAR_RESOURCE_FILE_NAME "${output_name}.dll")
    set(TOLMAR_FILE_TYPE VFT_DLL)
    set(TOLMAR_MANIFEST_ID 2)
  else()
    set(TOLMAR_RESOURCE_FILE_NAME "${output_name}.exe")
    set(TOLMAR_FILE_TYPE VFT_APP)
    set(TOLMAR_MANIFEST_ID 1)
  endif()
  set(TOLMAR_RESOURCE_ICONS "")
  if(arg_ICON)
    string(APPEND TOLMAR_RESOURCE_ICONS "1 ICON \"${TOLMAR_WINDOWS_DIR}/tolmar-editor.ico\"\n")
  endif()
  if(arg_DOCUMENT_ICON)
    string(APPEND TOLMAR_RESOURCE_ICONS "2 ICON \"${TOLMAR_WINDOWS_DIR}/moo-document.ico\"\n")
  endif()
  set(dir ${CMAKE_BINARY_DIR}/resources/${target})
  set(TOLMAR_MANIFEST_FILE ${dir}/${target}.manifest)
  configure_file(${TOLMAR_WINDOWS_DIR}/tolmar.manifest ${TOLMAR_MANIFEST_FILE} @ONLY)
  configure_file(${TOLMAR_WINDOWS_DIR}/resources.rc.in ${dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  # The icons and manifest are read by the resource compiler, which CMake does not scan.
  set_source_files_properties(${dir}/${target}.rc TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
    "${TOLMAR_WINDOWS_DIR}/tolmar-editor.ico;${TOLMAR_WINDOWS_DIR}/moo-document.ico;${TOLMAR_MANIFEST_FILE}")
endfunction()
