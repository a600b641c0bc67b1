# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of src/, each declared once, in its folder's CMakeLists.txt, with
# korvanel_library(): the declaration makes the library, its include directory, its links and its
# row of the layer check. A library sees, besides its own headers, only the headers of the
# libraries it uses, so the compiler refuses an include of any other layer; the layer check
# (cmake/CheckLayers.cmake) runs before anything compiles and names the rule a file breaks.

option(KORVANEL_LAYER_COPIES
       "Lend the layers' headers as copies refreshed at build time instead of symbolic links" OFF)

set(KORVANEL_LAYERS_DIR ${PROJECT_BINARY_DIR}/layers)

# korvanel_library(<folder of src/>
#     [HEADER <header of the folder>]  lend that header alone: a library of one header
#     [TARGET <name>]                  instead of korvanel_<folder, / as _>
#     [SOURCES <file>...]              none: a library of headers only
#     [USES <layer>...]                what its headers include: its users see that too
#     [USES_IN_SOURCES <layer>...]     what only its .cpp files include
#     [LINKS <library>...]             outside libraries its headers need (Qt6::Core, ...)
#     [LINKS_IN_SOURCES <library>...]  outside libraries only its .cpp files need
#     [QT yes|no]                      whether its files may include Qt (default no)
#     [PROGRAM <name> <source>...]     the folder's program, on the library
#     [PROGRAM_USES <layer>...])       what the program's sources include besides
#
# A <layer> is a folder of src/ or a header that a library of one header lends, as the layer
# check and docs/ARCHITECTURE.md name it.
# A folder lends its own headers, not its subfolders': a subfolder is a layer of its own. The
# library behind each layer used is linked once every folder has declared its own
# (korvanel_finish_layers).
function(korvanel_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER;TARGET;QT"
        "SOURCES;USES;USES_IN_SOURCES;LINKS;LINKS_IN_SOURCES;PROGRAM;PROGRAM_USES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "korvanel_library(${folder}): unknown ${arg_UNPARSED_ARGUMENTS}")
    endif()
    set(layer ${folder})
    if(arg_HEADER)
        set(layer ${folder}/${arg_HEADER})
    endif()
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/src/${layer}")
        message(FATAL_ERROR "korvanel_library(${folder}): src/${layer} does not exist")
    endif()
    set(target ${arg_TARGET})
    if(NOT target)
        string(REPLACE "/" "_" target "korvanel_${folder}")
    endif()
    set(qt no)
    if(arg_QT)
        set(qt ${arg_QT})
    endif()
    if(NOT qt MATCHES "^(yes|no)$")
        message(FATAL_ERROR "korvanel_library(${folder}): QT is yes or no, not ${qt}")
    endif()

    if(arg_SOURCES)
        add_library(${target} STATIC ${arg_SOURCES})
        set(public PUBLIC)
    else()
        add_library(${target} INTERFACE)
        set(public INTERFACE)
    endif()
    if(NOT qt STREQUAL "yes")
        set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
    target_link_libraries(${target} ${public} ${arg_LINKS})
    if(arg_LINKS_IN_SOURCES)
        target_link_libraries(${target} PRIVATE ${arg_LINKS_IN_SOURCES})
    endif()
    _korvanel_lend(${target} ${layer})

    set(program "")
    if(arg_PROGRAM)
        list(GET arg_PROGRAM 0 program)
        list(SUBLIST arg_PROGRAM 1 -1 programSources)
        add_executable(${program} ${programSources})
        target_link_libraries(${program} PRIVATE ${target})
        set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    endif()

    set_property(GLOBAL APPEND PROPERTY KORVANEL_LAYERS ${layer})
    foreach(field IN ITEMS target qt program)
        set_property(GLOBAL PROPERTY KORVANEL_LAYER_${field}_${layer} "${${field}}")
    endforeach()
    foreach(field IN ITEMS USES USES_IN_SOURCES PROGRAM_USES)
        set_property(GLOBAL PROPERTY KORVANEL_LAYER_${field}_${layer} "${arg_${field}}")
    endforeach()
endfunction()

# korvanel_layers_not_built(<folder of src/>...)
#
# Folders this build leaves out (those over Qt, when it builds without): the layer check passes
# over them and all they hold.
function(korvanel_layers_not_built)
    set_property(GLOBAL APPEND PROPERTY KORVANEL_LAYERS_NOT_BUILT ${ARGN})
endfunction()

# Gives <target> its include directory, <build>/include/<target>, holding the headers of the
# folder, or the one header, under their names from src/, so that
# `#include "link/ProgrammerSession.h"` keeps its spelling. The headers are symbolic links; where
# the system makes none (a Windows checkout without the right) or KORVANEL_LAYER_COPIES asks,
# they are copies, refreshed before anything compiles (korvanel_finish_layers).
function(_korvanel_lend target layer)
    set(root "${PROJECT_BINARY_DIR}/include/${target}")
    set(source "${PROJECT_SOURCE_DIR}/src/${layer}")
    if(IS_DIRECTORY "${source}")
        file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/src" "${source}/*.h")
    else()
        set(headers ${layer})
    endif()
    # Whatever the target lent before and no longer does must not stay reachable; what it still
    # lends stays, so that a copy equal to its header keeps its time and compiles nothing again.
    file(GLOB_RECURSE lent LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
    foreach(old IN LISTS lent)
        if(NOT old IN_LIST headers)
            file(REMOVE "${root}/${old}")
        endif()
    endforeach()
    foreach(header IN LISTS headers)
        get_filename_component(folder "${root}/${header}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        _korvanel_place("${PROJECT_SOURCE_DIR}/src/${header}" "${root}/${header}")
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE "${root}")
    else()
        target_include_directories(${target} PUBLIC "${root}")
    endif()
endfunction()

function(_korvanel_place source destination)
    get_property(copies GLOBAL PROPERTY KORVANEL_LAYER_COPIES_USED)
    if(NOT KORVANEL_LAYER_COPIES AND NOT copies)
        if(EXISTS "${destination}" AND NOT IS_SYMLINK "${destination}")
            file(REMOVE "${destination}")
        endif()
        file(CREATE_LINK "${source}" "${destination}" SYMBOLIC RESULT failed)
        if(NOT failed)
            return()
        endif()
        message(STATUS "No symbolic links here (${failed}): the layers' headers are copies")
        set_property(GLOBAL PROPERTY KORVANEL_LAYER_COPIES_USED TRUE)
    endif()
    if(IS_SYMLINK "${destination}")
        file(REMOVE "${destination}")
    endif()
    file(COPY_FILE "${source}" "${destination}" ONLY_IF_DIFFERENT)
    set_property(GLOBAL APPEND PROPERTY KORVANEL_LAYER_COPIES_MADE "${source}" "${destination}")
endfunction()

# The library that lends a folder or header of src/.
function(_korvanel_target_of layer out)
    get_property(target GLOBAL PROPERTY KORVANEL_LAYER_target_${layer})
    if(NOT target)
        message(FATAL_ERROR "No korvanel_library() lends src/${layer}")
    endif()
    set(${out} ${target} PARENT_SCOPE)
endfunction()

# What the files of a layer may include, as the compiler sees it: the layer itself, what it uses,
# and what those lend on through their headers' uses.
function(_korvanel_reach layer out)
    set(reach "")
    get_property(uses GLOBAL PROPERTY KORVANEL_LAYER_USES_${layer})
    get_property(own GLOBAL PROPERTY KORVANEL_LAYER_USES_IN_SOURCES_${layer})
    get_property(program GLOBAL PROPERTY KORVANEL_LAYER_PROGRAM_USES_${layer})
    set(pending ${uses} ${own} ${program})
    while(pending)
        list(POP_FRONT pending next)
        if(NOT next IN_LIST reach)
            list(APPEND reach ${next})
            get_property(onward GLOBAL PROPERTY KORVANEL_LAYER_USES_${next})
            list(APPEND pending ${onward})
        endif()
    endwhile()
    set(${out} ${reach} PARENT_SCOPE)
endfunction()

# After every folder has declared its library: links each library to what it uses, writes the
# layer table (<build>/layers/table.cmake) that the check and the tests read, has the check run
# before any library compiles, and keeps copied headers fresh.
function(korvanel_finish_layers)
    get_property(layers GLOBAL PROPERTY KORVANEL_LAYERS)
    set(table "# Made by korvanel_finish_layers (cmake/Layers.cmake) from the declarations.\n")
    get_property(notBuilt GLOBAL PROPERTY KORVANEL_LAYERS_NOT_BUILT)
    string(APPEND table "set(layers ${layers})\n" "set(layers_not_built ${notBuilt})\n")
    set(targets "")
    foreach(layer IN LISTS layers)
        get_property(target GLOBAL PROPERTY KORVANEL_LAYER_target_${layer})
        get_property(qt GLOBAL PROPERTY KORVANEL_LAYER_qt_${layer})
        get_property(program GLOBAL PROPERTY KORVANEL_LAYER_program_${layer})
        get_target_property(type ${target} TYPE)
        set(public PUBLIC)
        if(type STREQUAL "INTERFACE_LIBRARY")
            set(public INTERFACE)
        endif()
        foreach(field IN ITEMS USES USES_IN_SOURCES PROGRAM_USES)
            get_property(used GLOBAL PROPERTY KORVANEL_LAYER_${field}_${layer})
            set(linked "")
            foreach(entry IN LISTS used)
                _korvanel_target_of(${entry} usedTarget)
                list(APPEND linked ${usedTarget})
            endforeach()
            if(linked AND field STREQUAL "USES")
                target_link_libraries(${target} ${public} ${linked})
            elseif(linked AND field STREQUAL "USES_IN_SOURCES")
                target_link_libraries(${target} PRIVATE ${linked})
            elseif(linked)
                target_link_libraries(${program} PRIVATE ${linked})
            endif()
            string(APPEND table "set(layer_${field}_${layer} ${used})\n")
        endforeach()
        _korvanel_reach(${layer} reach)
        string(APPEND table "set(layer_target_${layer} ${target})\n"
                            "set(layer_program_${layer} ${program})\n"
                            "set(layer_qt_${layer} ${qt})\n"
                            "set(layer_reach_${layer} ${reach})\n")
        list(APPEND targets ${target})
    endforeach()
    file(CONFIGURE OUTPUT ${KORVANEL_LAYERS_DIR}/table.cmake CONTENT "${table}")

    # Each layer's include directories as the compiler gets them (its library's, and its
    # program's, which lie in the same folder), for the test that the compiler and the table
    # agree.
    set(includes "")
    foreach(layer IN LISTS layers)
        get_property(target GLOBAL PROPERTY KORVANEL_LAYER_target_${layer})
        get_target_property(type ${target} TYPE)
        set(property INCLUDE_DIRECTORIES)
        if(type STREQUAL "INTERFACE_LIBRARY")
            set(property INTERFACE_INCLUDE_DIRECTORIES)
        endif()
        get_property(program GLOBAL PROPERTY KORVANEL_LAYER_program_${layer})
        set(programIncludes "")
        if(program)
            set(programIncludes ";$<TARGET_PROPERTY:${program},INCLUDE_DIRECTORIES>")
        endif()
        string(APPEND includes "set(layer_includes_${layer} "
               "\"$<TARGET_PROPERTY:${target},${property}>${programIncludes}\")\n")
    endforeach()
    file(GENERATE OUTPUT ${KORVANEL_LAYERS_DIR}/includes.cmake CONTENT "${includes}")

    # Every file the check reads: one that changes, or comes, is checked again.
    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.h"
         "${PROJECT_SOURCE_DIR}/src/*.cpp")
    set(stamp ${KORVANEL_LAYERS_DIR}/checked)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src
                -DTABLE=${KORVANEL_LAYERS_DIR}/table.cmake
                -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${files} ${KORVANEL_LAYERS_DIR}/table.cmake
                ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
        COMMENT "Checking what each layer includes"
        VERBATIM)
    add_custom_target(korvanel_layer_check ALL DEPENDS ${stamp})

    # Each copy: its header's line, then its own.
    get_property(copies GLOBAL PROPERTY KORVANEL_LAYER_COPIES_MADE)
    if(copies)
        set(sources "")
        list(LENGTH copies count)
        math(EXPR last "${count} - 2")
        foreach(index RANGE 0 ${last} 2)
            list(GET copies ${index} source)
            list(APPEND sources "${source}")
        endforeach()
        list(JOIN copies "\n" list)
        file(CONFIGURE OUTPUT ${KORVANEL_LAYERS_DIR}/copies.txt CONTENT "${list}\n")
        add_custom_command(
            OUTPUT ${KORVANEL_LAYERS_DIR}/copied
            COMMAND ${CMAKE_COMMAND} -DLIST=${KORVANEL_LAYERS_DIR}/copies.txt
                    -P ${PROJECT_SOURCE_DIR}/cmake/CopyHeaders.cmake
            COMMAND ${CMAKE_COMMAND} -E touch ${KORVANEL_LAYERS_DIR}/copied
            DEPENDS ${sources} ${KORVANEL_LAYERS_DIR}/copies.txt
            COMMENT "Refreshing the layers' copied headers"
            VERBATIM)
        add_custom_target(korvanel_layer_copies ALL DEPENDS ${KORVANEL_LAYERS_DIR}/copied)
        add_dependencies(korvanel_layer_check korvanel_layer_copies)
    endif()
    foreach(target IN LISTS targets)
        add_dependencies(${target} korvanel_layer_check)
    endforeach()
    korvanel_check_layer_includes(${PROJECT_SOURCE_DIR}/src)
endfunction()

# korvanel_check_layer_includes(<directory>)
#
# A target of <directory> or its subdirectories with a folder of src/ as an include directory
# would reach, and lend its users, every layer under that folder: configuring stops and names it.
function(korvanel_check_layer_includes directory)
    set(sources ${PROJECT_SOURCE_DIR}/src)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(own ${target} INCLUDE_DIRECTORIES)
        get_target_property(lent ${target} INTERFACE_INCLUDE_DIRECTORIES)
        foreach(include IN LISTS own lent)
            cmake_path(IS_PREFIX sources "${include}" NORMALIZE inSources)
            if(inSources)
                message(FATAL_ERROR "${target} has ${include} as an include directory: "
                                    "declare its folder with korvanel_library (cmake/Layers.cmake)")
            endif()
        endforeach()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        korvanel_check_layer_includes(${subdirectory})
    endforeach()
endfunction()
