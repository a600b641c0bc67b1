# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's own texts (file dialogs, standard buttons, context menus) in Serbian: the .ts source is
# compiled with lrelease at build time and embedded in the target as :/translations/qt_sr.qm.

find_program(KORVANEL_LRELEASE
    NAMES lrelease lrelease-qt6
    HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}"
    DOC "Qt's lrelease, which compiles the translation of Qt's own texts")
if(NOT KORVANEL_LRELEASE)
    message(FATAL_ERROR
        "lrelease was not found: it compiles the Serbian texts of the file dialogs. "
        "Install it (Debian: apt-get install qt6-l10n-tools) or point KORVANEL_LRELEASE at it.")
endif()

function(korvanel_add_qt_texts target)
    set(source "${CMAKE_SOURCE_DIR}/resources/translations/qt_sr.ts")
    set(compiled "${CMAKE_CURRENT_BINARY_DIR}/translations/qt_sr.qm")
    add_custom_command(
        OUTPUT "${compiled}"
        COMMAND "${KORVANEL_LRELEASE}" -silent "${source}" -qm "${compiled}"
        DEPENDS "${source}"
        COMMENT "Compiling the Serbian texts of Qt's dialogs"
        VERBATIM)
    qt_add_resources(${target} korvanel_qt_texts
        PREFIX /translations
        BASE "${CMAKE_CURRENT_BINARY_DIR}/translations"
        FILES "${compiled}")
endfunction()
