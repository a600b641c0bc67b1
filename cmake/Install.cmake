# SPDX-License-Identifier: GPL-3.0-or-later
# Where both programs and their desktop integration go on `cmake --install`, and the Debian
# package CPack builds from the same rules.
include(GNUInstallDirs)

install(TARGETS korvanel korvanel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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
    # Compressed, as man-db and Debian's rules expect; plain where there is no gzip.
    find_program(KORVANEL_GZIP gzip)
    foreach(page korvanel.1 korvanel-cli.1)
        set(source ${PROJECT_SOURCE_DIR}/docs/${page})
        if(KORVANEL_GZIP)
            set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
            add_custom_command(OUTPUT ${compressed}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                COMMAND ${KORVANEL_GZIP} -9 -n -c ${source} > ${compressed}
                DEPENDS ${source}
                VERBATIM)
            list(APPEND korvanel_manpages ${compressed})
        else()
            list(APPEND korvanel_manpages ${source})
        endif()
    endforeach()
    add_custom_target(korvanel_manpages ALL DEPENDS ${korvanel_manpages})
    install(FILES ${korvanel_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanel)
set(CPACK_PACKAGE_VENDOR "Korvanel tim")
set(CPACK_PACKAGE_CONTACT "Korvanel tim <podrska@korvanel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host for serial EEPROM programmers, window and command line")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvanel drives a Korvanel serial EEPROM programmer: it programs, verifies,
blank-checks and reads 41 parts of the 24xx, 93xx and 25LCxxx families and
others. korvanel is the window; korvanel-cli runs the same operations from
scripts and production lines.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvanel.example")
# dpkg-shlibdeps finds the Qt 6 runtime packages from the libraries the programs link; the
# window's platform and SVG icon plugins come with two of them (libqt6gui6, libqt6svg6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
