# SPDX-License-Identifier: GPL-3.0-or-later
# The documents an installed program carries on a Unix desktop: the manual pages (English,
# and Dutch under nl), and in share/doc/tolmar-editor the copyright file and the changelog
# that Debian's tools expect. Included by this folder's CMakeLists.txt.

# "YYYY-MM-DD" as RFC 2822 gives it at noon UTC, the form a Debian changelog's trailer
# needs ("Wed, 16 Dec 2026 12:00:00 +0000"); the weekday by Sakamoto's method.
function(tolmar_rfc2822_date iso out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "Not a YYYY-MM-DD date: ${iso}")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(day ${CMAKE_MATCH_3})
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "1${CMAKE_MATCH_2} - 100")
  math(EXPR d "1${CMAKE_MATCH_3} - 100")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR i "${m} - 1")
  list(GET offsets ${i} t)
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR wd "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${t} + ${d}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${wd} wdname)
  list(GET months ${i} mname)
  set(${out} "${wdname}, ${day} ${mname} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

tolmar_rfc2822_date(${TOLMAR_RELEASE_DATE} TOLMAR_RELEASE_DATE_RFC2822)
set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/doc)
configure_file(debian/changelog.in ${doc_dir}/changelog @ONLY)
configure_file(man/tolmar-editor.1.in ${doc_dir}/man1/tolmar-editor.1 @ONLY)
configure_file(man/tolmar-editor.nl.1.in ${doc_dir}/nl/man1/tolmar-editor.1 @ONLY)
configure_file(man/moo-format.1.in ${doc_dir}/man1/moo-format.1 @ONLY)
configure_file(man/moo-check.1.in ${doc_dir}/man1/moo-check.1 @ONLY)

# Debian wants these compressed at the highest level, without a name or time stamp in the
# gzip header (so a rebuild gives the same bytes).
set(gzipped ${doc_dir}/changelog.gz ${doc_dir}/man1/tolmar-editor.1.gz
            ${doc_dir}/nl/man1/tolmar-editor.1.gz ${doc_dir}/man1/moo-format.1.gz
            ${doc_dir}/man1/moo-check.1.gz)
set(gzip_commands)
foreach(gz ${gzipped})
  string(REGEX REPLACE "\\.gz$" "" plain ${gz})
  list(APPEND gzip_commands COMMAND gzip -9nkf ${plain})
endforeach()
add_custom_command(OUTPUT ${gzipped}
  ${gzip_commands}
  DEPENDS ${doc_dir}/changelog ${doc_dir}/man1/tolmar-editor.1 ${doc_dir}/nl/man1/tolmar-editor.1
          ${doc_dir}/man1/moo-format.1 ${doc_dir}/man1/moo-check.1
  COMMENT "Compressing the changelog and the manual pages"
  VERBATIM)
add_custom_target(tolmar-documents ALL DEPENDS ${gzipped})

set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tolmar-editor)
install(FILES debian/copyright ${doc_dir}/changelog.gz DESTINATION ${package_doc_dir})
install(FILES ${doc_dir}/man1/tolmar-editor.1.gz ${doc_dir}/man1/moo-format.1.gz
              ${doc_dir}/man1/moo-check.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_dir}/nl/man1/tolmar-editor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/nl/man1)
