# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its own packages with: fortified C library calls, a stack
# protector with stack-clash probes, position-independent executables, and relocations made
# read-only and bound at start. The sanitizer and fuzzer builds bring instrumentation of their
# own and stay as they are; a Windows build takes what its toolchain gives.
if(WIN32 OR MSVC OR KORVANEL_SANITIZE OR KORVANEL_FUZZ)
    return()
endif()

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Fortification needs the optimiser (glibc warns without it, an error here); a compiler that
# already defines it gets the level asked for rather than a redefinition.
set(korvanel_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_options($<${korvanel_optimised}:-U_FORTIFY_SOURCE>
                    $<${korvanel_optimised}:-D_FORTIFY_SOURCE=2>)
add_compile_options(-fstack-protector-strong -fstack-clash-protection)
add_link_options(LINKER:-z,relro,-z,now)
