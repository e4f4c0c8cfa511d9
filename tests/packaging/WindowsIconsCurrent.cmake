# SPDX-License-Identifier: GPL-3.0-or-later
# Paints the Windows icons into OUT and compares them with those kept in KEPT.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${EXPORT} --ico ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tolmar-icon-export --ico failed: ${result}")
endif()
foreach(name tolmar-editor.ico moo-document.ico)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${KEPT}/${name}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "packaging/windows/${name} is not what the painting code draws now: "
                        "run build/packaging/tolmar-icon-export --ico packaging/windows")
  endif()
endforeach()
