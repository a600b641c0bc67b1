# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of a core layer includes the application layer or any Qt header: the
# catalogue, the buffer, the link, the operations and the simulator must build without both.
# Run: cmake -DSOURCE_DIR=<repo>/src -P check_layers.cmake
set(layers catalogue buffer link operations simulator)
set(violations "")
foreach(layer IN LISTS layers)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "[\"<]app/" OR line MATCHES "[\"<](Q[A-Za-z]*|qt[A-Za-z]*)(/|>|\")")
                string(REPLACE "${SOURCE_DIR}/" "" relative "${file}")
                list(APPEND violations "${relative}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "Layer rule broken:\n${report}")
endif()
