# SPDX-License-Identifier: GPL-3.0-or-later
# The layers lent as copies, as on a checkout that cannot make symbolic links: a tree of the
# plain layers configured with KORVANEL_LAYER_COPIES builds, its include directories hold files
# equal to the headers of src/, and a copy gone stale is put right by the next build.
# Run: cmake -DSOURCE_DIR=<repo> -DBUILD_DIR=<scratch> -DGENERATOR=<generator>
#            [-DLAUNCHER=<compiler launcher>] -P CheckLayerCopies.cmake
cmake_policy(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(failed)
        message(FATAL_ERROR "${ARGN} failed:\n${output}")
    endif()
endfunction()

file(REMOVE_RECURSE "${BUILD_DIR}")
set(options -DKORVANEL_QT=OFF -DKORVANEL_LAYER_COPIES=ON -DCMAKE_BUILD_TYPE=Release)
if(LAUNCHER)
    list(APPEND options -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G "${GENERATOR}" ${options})
run("${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target korvanel_operations)

set(header link/ProgrammerSession.h)
set(copy "${BUILD_DIR}/include/korvanel_link/${header}")
if(IS_SYMLINK "${copy}" OR NOT EXISTS "${copy}")
    message(FATAL_ERROR "${copy} is not a copy")
endif()
file(READ "${SOURCE_DIR}/src/${header}" original)
file(READ "${copy}" copied)
if(NOT copied STREQUAL original)
    message(FATAL_ERROR "${copy} differs from src/${header}")
endif()

# A copy left behind by an edit made since the last build: the build copies the header again
# before anything compiles against it.
file(WRITE "${copy}" "#error stale copy\n")
file(REMOVE "${BUILD_DIR}/layers/copied")
run("${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target korvanel_operations)
file(READ "${copy}" copied)
if(NOT copied STREQUAL original)
    message(FATAL_ERROR "the build left ${copy} stale")
endif()
