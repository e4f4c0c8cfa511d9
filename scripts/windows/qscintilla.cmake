# SPDX-License-Identifier: GPL-3.0-or-later
# QScintilla as a Windows DLL, built with CMake from the source list of its qmake project
# (sources.cmake, made by sdk.sh beside this file).
cmake_minimum_required(VERSION 3.21)
project(qscintilla2 VERSION 2.13.3 LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
set(QSCI_SRC "" CACHE PATH "QScintilla's src/ folder")
include(${CMAKE_CURRENT_LIST_DIR}/sources.cmake)
list(TRANSFORM QSCI_PRO_SOURCES PREPEND "${QSCI_SRC}/")
set(SCI_INCLUDES ${QSCI_SRC}/../scintilla/include ${QSCI_SRC}/../scintilla/lexlib
    ${QSCI_SRC}/../scintilla/src)
set(CMAKE_AUTOMOC ON)
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
# Headers are listed so that AUTOMOC sees their Q_OBJECT classes.
file(GLOB QSCI_HEADERS "${QSCI_SRC}/Qsci/*.h" "${QSCI_SRC}/*.h")
add_library(qscintilla2_qt6 SHARED ${QSCI_PRO_SOURCES} ${QSCI_HEADERS})
target_include_directories(qscintilla2_qt6
    PUBLIC $<BUILD_INTERFACE:${QSCI_SRC}> $<INSTALL_INTERFACE:include>
    PRIVATE ${SCI_INCLUDES})
target_compile_definitions(qscintilla2_qt6
    PRIVATE QSCINTILLA_MAKE_DLL SCINTILLA_QT SCI_LEXER INCLUDE_DEPRECATED_FEATURES
    INTERFACE QSCINTILLA_DLL)
target_link_libraries(qscintilla2_qt6 PUBLIC Qt6::Widgets Qt6::PrintSupport)
set_target_properties(qscintilla2_qt6 PROPERTIES PREFIX "")   # qscintilla2_qt6.dll
install(TARGETS qscintilla2_qt6 EXPORT QScintillaTargets
        RUNTIME DESTINATION bin LIBRARY DESTINATION lib ARCHIVE DESTINATION lib)
install(DIRECTORY ${QSCI_SRC}/Qsci DESTINATION include)
install(EXPORT QScintillaTargets NAMESPACE QScintilla:: DESTINATION lib/cmake/QScintilla
        FILE QScintillaConfig.cmake)
