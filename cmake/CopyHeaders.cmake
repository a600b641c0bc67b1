# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes the layers' headers where they are copies, not links (cmake/Layers.cmake): each line
# of LIST is <header of src/>=<its copy>. A copy already equal is left alone, so what includes it
# does not compile again.
# Run: cmake -DLIST=<build>/layers/copies.txt -P CopyHeaders.cmake
cmake_policy(VERSION 3.25)

file(STRINGS "${LIST}" pairs)
foreach(pair IN LISTS pairs)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 copy)
    file(COPY_FILE "${source}" "${copy}" ONLY_IF_DIFFERENT)
endforeach()
