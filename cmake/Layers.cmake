# SPDX-License-Identifier: GPL-3.0-or-later
# Each library of src/ sees, besides its own headers, only the headers of the libraries it
# links: an include of any other layer fails to compile. The layer table of
# docs/ARCHITECTURE.md says what each library may link.

# korvanel_layer(<target> <folder or header of src/>...)
#
# Gives <target> an include directory of its own, <build>/include/<target>, that holds links to
# the headers of each named folder, or to the one named header, under their names from src/,
# so that `#include "link/ProgrammerSession.h"` keeps its spelling. A folder lends its own
# headers, not its subfolders': a subfolder is another layer unless the target names it too.
# The directory is the target's include directory and, through target_link_libraries, that of
# its users. A header added to a named folder is linked when the next build reconfigures.
function(korvanel_layer target)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    # Whatever the target lent before and no longer does must not stay reachable.
    file(REMOVE_RECURSE ${root})
    foreach(part IN LISTS ARGN)
        set(source ${PROJECT_SOURCE_DIR}/src/${part})
        if(IS_DIRECTORY ${source})
            file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${source}/*.h)
        elseif(EXISTS ${source})
            set(headers ${part})
        else()
            message(FATAL_ERROR "korvanel_layer(${target}): src/${part} does not exist")
        endif()
        foreach(header IN LISTS headers)
            get_filename_component(folder ${root}/${header} DIRECTORY)
            file(MAKE_DIRECTORY ${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${header} ${root}/${header} SYMBOLIC)
        endforeach()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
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
                                    "lend its folder with korvanel_layer (cmake/Layers.cmake)")
            endif()
        endforeach()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        korvanel_check_layer_includes(${subdirectory})
    endforeach()
endfunction()
