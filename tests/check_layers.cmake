# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file includes a folder its layer may not use, includes a Qt header where its layer
# builds without Qt, climbs with .. in an include, or sits in a folder the table does not name.
# The table is the one in docs/ARCHITECTURE.md, row for row: change both together.
# Run: cmake -DSOURCE_DIR=<repo>/src -P check_layers.cmake
cmake_policy(VERSION 3.25)

# Each row: the folder | what its files may include besides their own folder | Qt or not.
# A file belongs to the longest folder that holds it; a named header allows that header only.
set(layer_rows
    "platform            |                                                        | no"
    "catalogue           |                                                        | no"
    "buffer/formats      |                                                        | no"
    "buffer              | platform buffer/formats                                | no"
    "settings            | platform                                               | no"
    "link                | platform settings                                      | no"
    "operations          | platform link buffer buffer/formats catalogue          | no"
    "simulator           | platform link/Protocol.h catalogue                     | no"
    "texts               | buffer/formats operations/OperationKind.h              | no"
    "portsetup           | platform link settings texts                           | no"
    "app                 | platform link buffer buffer/formats catalogue operations texts settings portsetup monitor | no"
    "monitor             | platform link operations texts app/FormObserver.h buffer/formats/Checksums.h | no"
    "platform/qt         | platform link/Protocol.h settings texts                | qt"
    "wiring              | platform platform/qt link simulator                    | qt"
    "hexview             | platform/qt/QtText.h buffer buffer/formats texts app   | qt"
    "app/qt              | platform platform/qt link buffer buffer/formats catalogue operations simulator texts app wiring settings portsetup monitor hexview | qt"
    "cli                 | platform platform/qt link buffer buffer/formats catalogue operations simulator texts wiring settings | qt"
)

set(folders "")
foreach(row IN LISTS layer_rows)
    string(REPLACE "|" ";" cells "${row}")
    list(GET cells 0 folder)
    list(GET cells 1 allowed)
    list(GET cells 2 qt)
    string(STRIP "${folder}" folder)
    string(STRIP "${allowed}" allowed)
    string(STRIP "${qt}" qt)
    string(REGEX REPLACE "[ ]+" ";" allowed "${allowed}")
    list(APPEND folders "${folder}")
    set("allowed_${folder}" ${folder} ${allowed})
    set("qt_${folder}" ${qt})
endforeach()

# The longest folder of the table that holds path, or nothing.
function(owning_folder path out)
    set(best "")
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" bestLength)
        if(path MATCHES "^${folder}/" AND length GREATER bestLength)
            set(best "${folder}")
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file IN LISTS files)
    owning_folder("${file}" layer)
    if(layer STREQUAL "")
        list(APPEND violations "${file}: its folder is in no row of the layer table")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "[<\"](Q[A-Za-z]*|qt[A-Za-z]*)(/|>|\")")
            if(NOT qt_${layer} STREQUAL "qt")
                list(APPEND violations "${file}: ${line} (Qt in ${layer}/)")
            endif()
        elseif(line MATCHES "\"([^\"]+/[^\"]+)\"")
            set(included "${CMAKE_MATCH_1}")
            # The compiler resolves such a path from the including file's own folder, or from an
            # include directory of the libraries it links, to wherever it climbs: past any layer.
            if(included MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${included}")
                list(APPEND violations "${file}: ${line} (climbs with ..)")
                continue()
            endif()
            owning_folder("${included}" target)
            if(target STREQUAL "")
                continue() # a header of the same folder's own subfolder or of another project
            endif()
            set(allowedHere FALSE)
            foreach(allowed IN LISTS allowed_${layer})
                if(included STREQUAL allowed OR target STREQUAL allowed)
                    set(allowedHere TRUE)
                endif()
            endforeach()
            if(NOT allowedHere)
                list(APPEND violations "${file}: ${line} (${layer}/ may not use ${target}/)")
            endif()
        endif()
    endforeach()
endforeach()
if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "Layer rule broken:\n${report}")
endif()
