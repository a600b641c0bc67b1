# SPDX-License-Identifier: GPL-3.0-or-later
# Where both programs and their desktop integration go on `cmake --install`, and the Debian
# package CPack builds from the same rules.
include(GNUInstallDirs)

# The maintainer and the homepage the package, its copyright file and its changelog name.
set(KORVANEL_MAINTAINER "Korvanel project <maintainers@korvanel.org>")
set(KORVANEL_HOMEPAGE "https://github.com/korvanel/korvanel")
set(KORVANEL_DEBIAN_REVISION 1)
set(KORVANEL_DEBIAN_VERSION ${PROJECT_VERSION}-${KORVANEL_DEBIAN_REVISION})

# Fills in a file of packaging/ without its licence comment, which has no place in the
# installed file.
function(korvanel_configure_packaging name output)
    set(template ${PROJECT_SOURCE_DIR}/packaging/${name}.in)
    file(READ ${template} text)
    string(REGEX REPLACE "^# SPDX-License-Identifier: [^\n]*\n" "" text "${text}")
    file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
endfunction()

install(TARGETS korvanel korvanel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CMAKE_STRIP AND UNIX AND NOT APPLE)
    # A stripped install (the package's) also drops the compiler's notes, as Debian's own
    # packages do.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(program korvanel korvanel-cli)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")
endif()

if(UNIX AND NOT APPLE)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/korvanel.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    set(korvanel_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/app.svg
            DESTINATION ${korvanel_icons}/scalable/apps RENAME korvanel.svg)
    # Rendered from app.svg, for desktops and panels that want a bitmap of their own size.
    foreach(size 16 24 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/hicolor/${size}x${size}/korvanel.png
                DESTINATION ${korvanel_icons}/${size}x${size}/apps)
    endforeach()
    # The pages name the version of project(); compressed, as man-db and Debian's rules
    # expect, plain where there is no gzip.
    find_program(KORVANEL_GZIP gzip)
    # English under man1, Serbian under sr/man1 (docs/NAME.sr.1.in), as Debian keeps
    # translated pages.
    foreach(language en sr)
        foreach(page korvanel.1 korvanel-cli.1)
            if(language STREQUAL "en")
                set(template ${PROJECT_SOURCE_DIR}/docs/${page}.in)
                set(folder ${CMAKE_BINARY_DIR}/man)
                set(destination ${CMAKE_INSTALL_MANDIR}/man1)
            else()
                string(REPLACE ".1" ".${language}.1" translated ${page})
                set(template ${PROJECT_SOURCE_DIR}/docs/${translated}.in)
                set(folder ${CMAKE_BINARY_DIR}/man/${language})
                set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
            endif()
            if(NOT EXISTS ${template})
                continue()
            endif()
            set(source ${folder}/${page})
            configure_file(${template} ${source} @ONLY)
            if(KORVANEL_GZIP)
                set(compressed ${folder}/${page}.gz)
                add_custom_command(OUTPUT ${compressed}
                    COMMAND ${KORVANEL_GZIP} -9 -n -c ${source} > ${compressed}
                    DEPENDS ${source}
                    VERBATIM)
                list(APPEND korvanel_manpages ${compressed})
                install(FILES ${compressed} DESTINATION ${destination})
            else()
                list(APPEND korvanel_manpages ${source})
                install(FILES ${source} DESTINATION ${destination})
            endif()
        endforeach()
    endforeach()
    add_custom_target(korvanel_manpages ALL DEPENDS ${korvanel_manpages})
    # Building the programs builds their pages, so installing after
    # `--target korvanel korvanel-cli` finds everything it copies.
    add_dependencies(korvanel korvanel_manpages)
    add_dependencies(korvanel-cli korvanel_manpages)

    # What software centres list, in English and Serbian.
    korvanel_configure_packaging(korvanel.metainfo.xml
        ${CMAKE_BINARY_DIR}/packaging/org.korvanel.korvanel.metainfo.xml)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/org.korvanel.korvanel.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # Debian's place for the licence and the packaging history: under the package's own
    # name, whatever the project calls itself.
    set(korvanel_doc ${CMAKE_INSTALL_DATADIR}/doc/korvanel)
    korvanel_configure_packaging(copyright ${CMAKE_BINARY_DIR}/packaging/copyright)
    korvanel_configure_packaging(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${korvanel_doc})
    # Only the package (built for /usr) is for lintian to look at.
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
        install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
                DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korvanel)
    endif()
    if(KORVANEL_GZIP)
        set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
        add_custom_command(OUTPUT ${changelog}
            COMMAND ${KORVANEL_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
                    > ${changelog}
            DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
            VERBATIM)
        add_custom_target(korvanel_changelog ALL DEPENDS ${changelog})
        add_dependencies(korvanel korvanel_changelog)
        add_dependencies(korvanel-cli korvanel_changelog)
        install(FILES ${changelog} DESTINATION ${korvanel_doc})
    else()
        install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian DESTINATION ${korvanel_doc})
    endif()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanel)
set(CPACK_PACKAGE_VENDOR "Korvanel project")
set(CPACK_PACKAGE_CONTACT "${KORVANEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host for serial EEPROM programmers, window and command line")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvanel drives a Korvanel serial EEPROM programmer: it programs, verifies,
blank-checks and reads 41 parts of the 24xx, 93xx and 25LCxxx families and
others. korvanel is the window; korvanel-cli runs the same operations from
scripts and production lines.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KORVANEL_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KORVANEL_HOMEPAGE}")
# dpkg-shlibdeps finds the Qt 6 runtime packages from the libraries the programs link; the
# window's platform and SVG icon plugins come with two of them (libqt6gui6, libqt6svg6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package carries no debug information: a Release build has none, and stripping removes
# the symbol table as Debian's packages do.
set(CPACK_STRIP_FILES ON)
include(CPack)
