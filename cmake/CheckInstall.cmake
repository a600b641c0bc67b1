# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch folder and checks that everything a desktop and a shell
# look for is where they look: cmake -DBUILD_DIR=... -DSTAGE_DIR=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR}/usr
    RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

set(expected
    usr/bin/korvanel
    usr/bin/korvanel-cli
    usr/share/applications/korvanel.desktop
    usr/share/metainfo/org.korvanel.korvanel.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/korvanel.svg
    usr/share/doc/korvanel/copyright)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/korvanel.png)
endforeach()
foreach(path ${expected})
    if(NOT EXISTS ${STAGE_DIR}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
foreach(folder man1 sr/man1)
    foreach(page korvanel korvanel-cli)
        file(GLOB manpage ${STAGE_DIR}/usr/share/man/${folder}/${page}.1*)
        if(NOT manpage)
            message(FATAL_ERROR "not installed: the manual page ${folder}/${page}.1")
        endif()
    endforeach()
endforeach()
file(GLOB changelog ${STAGE_DIR}/usr/share/doc/korvanel/changelog.Debian*)
if(NOT changelog)
    message(FATAL_ERROR "not installed: the changelog")
endif()
file(STRINGS ${STAGE_DIR}/usr/share/doc/korvanel/copyright licence REGEX "^License: ")
if(NOT "License: GPL-3+" IN_LIST licence)
    message(FATAL_ERROR "the copyright file does not name the licence GPL-3+")
endif()

# The entry's Exec and Icon must name what was installed.
file(STRINGS ${STAGE_DIR}/usr/share/applications/korvanel.desktop entry)
if(NOT "Exec=korvanel" IN_LIST entry OR NOT "Icon=korvanel" IN_LIST entry)
    message(FATAL_ERROR "the desktop entry does not start korvanel with its icon")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
    execute_process(COMMAND ${VALIDATE} ${STAGE_DIR}/usr/share/applications/korvanel.desktop
                    RESULT_VARIABLE valid OUTPUT_VARIABLE report ERROR_VARIABLE report)
    if(NOT valid EQUAL 0 OR report)
        message(FATAL_ERROR "desktop-file-validate: ${report}")
    endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --pedantic
                            ${STAGE_DIR}/usr/share/metainfo/org.korvanel.korvanel.metainfo.xml
                    RESULT_VARIABLE valid OUTPUT_VARIABLE report ERROR_VARIABLE report)
    if(NOT valid EQUAL 0)
        message(FATAL_ERROR "appstreamcli validate: ${report}")
    endif()
endif()
file(REMOVE_RECURSE ${STAGE_DIR})
