# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DROOT=<source tree> -P NoMooIncludes.cmake
# Fails when a file of the editor control (editor/) includes a header of a MOO folder:
# mooedit/, mooaids/, moohighlighter/ (the LambdaMOO highlighter: the control drives any
# TSynCustomHighlighter), diagnostics/, localedit/ or mooparser/. The control's target does not link
# those libraries either (a check in editor/CMakeLists.txt); this also catches a header
# reached by a relative path.
cmake_minimum_required(VERSION 3.25)
set(moo_headers "")
foreach(folder mooedit mooaids moohighlighter diagnostics localedit mooparser)
  file(GLOB headers RELATIVE ${ROOT}/${folder} ${ROOT}/${folder}/*.h)
  list(APPEND moo_headers ${headers})
endforeach()
file(GLOB sources ${ROOT}/editor/*.h ${ROOT}/editor/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  # Nor does it name the MOO highlighter, however it got its declaration.
  file(STRINGS ${source} named REGEX "TSynLambdaMOOSyn")
  if(named)
    get_filename_component(file ${source} NAME)
    list(APPEND faults "editor/${file} names TSynLambdaMOOSyn")
  endif()
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
    get_filename_component(name "${path}" NAME)
    if(name IN_LIST moo_headers OR path MATCHES "(^|/)(mooedit|mooaids|moohighlighter|diagnostics|localedit|mooparser)/")
      get_filename_component(file ${source} NAME)
      list(APPEND faults "editor/${file} includes ${path}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The editor control includes MOO headers:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of editor/ include nothing from a MOO folder")
