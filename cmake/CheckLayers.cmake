# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file includes a layer its own does not use, includes a Qt header where its layer
# builds without Qt, climbs with .. in an include, or sits in a folder no library declares, and
# names the rule it breaks ("catalogue may not use app"). The folders a build leaves out
# (layers_not_built: those over Qt, in a build without Qt) are passed over. The table is made
# from the korvanel_library() declarations (cmake/Layers.cmake); the build runs this check before
# it compiles.
# Run: cmake -DSOURCE_DIR=<repo>/src -DTABLE=<build>/layers/table.cmake -P CheckLayers.cmake
cmake_policy(VERSION 3.25)

include("${TABLE}")

# A file belongs to the longest folder that holds it; a layer of one header allows that header
# only, and its file belongs to its folder's layer.
set(folders "")
foreach(layer IN LISTS layers)
    if(NOT layer MATCHES "\\.h$")
        list(APPEND folders "${layer}")
        set("allowed_${layer}" ${layer} ${layer_reach_${layer}})
    endif()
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
    set(built TRUE)
    foreach(folder IN LISTS layers_not_built)
        if(file MATCHES "^${folder}/")
            set(built FALSE)
        endif()
    endforeach()
    if(NOT built)
        continue()
    endif()
    owning_folder("${file}" layer)
    if(layer STREQUAL "")
        list(APPEND violations "${file}: no korvanel_library() declares its folder")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        if(line MATCHES "[<\"](Q[A-Za-z]*|qt[A-Za-z]*)(/|>|\")")
            if(NOT layer_qt_${layer} STREQUAL "yes")
                list(APPEND violations "${file}: ${line}: ${layer} may not use Qt")
            endif()
        elseif(line MATCHES "\"([^\"]+/[^\"]+)\"")
            set(included "${CMAKE_MATCH_1}")
            # The compiler resolves such a path from the including file's own folder, or from an
            # include directory of the libraries it links, to wherever it climbs: past any layer.
            if(included MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${included}")
                list(APPEND violations "${file}: ${line}: no include may climb with ..")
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
                list(APPEND violations "${file}: ${line}: ${layer} may not use ${target}")
            endif()
        endif()
    endforeach()
endforeach()
if(violations)
    # One line per include, unwrapped, before the error that stops the build.
    foreach(violation IN LISTS violations)
        message(NOTICE "${violation}")
    endforeach()
    list(LENGTH violations count)
    message(FATAL_ERROR "Layer rules broken: ${count}, listed above (in ${SOURCE_DIR})")
endif()
