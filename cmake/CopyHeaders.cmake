# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes the layers' headers where they are copies, not links (cmake/Layers.cmake): LIST holds
# a header of src/ on one line and its copy on the next, for each copy. A copy already equal is
# left alone, so what includes it does not compile again.
# Run: cmake -DLIST=<build>/layers/copies.txt -P CopyHeaders.cmake
cmake_policy(VERSION 3.25)

file(STRINGS "${LIST}" lines)
list(LENGTH lines count)
math(EXPR last "${count} - 2")
foreach(index RANGE 0 ${last} 2)
    math(EXPR next "${index} + 1")
    list(GET lines ${index} source)
    list(GET lines ${next} copy)
    file(COPY_FILE "${source}" "${copy}" ONLY_IF_DIFFERENT)
endforeach()
