# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# Checks the rules between the layers on every source file of the tree (run with -DSOURCE_DIR=...):
# 1. no file under core/, cli/ or lpgen/ includes a Qt header or a header under gui/;
# 2. no two folders include each other (a folder is the directory a file lies in).
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/lpgen/*.cpp ${SOURCE_DIR}/lpgen/*.h
     ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/core/*.h
     ${SOURCE_DIR}/gui/*.cpp ${SOURCE_DIR}/gui/*.h
     ${SOURCE_DIR}/cli/*.cpp ${SOURCE_DIR}/cli/*.h)

set(offenders "")
set(edges "")
foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" included "${line}")
        if(source MATCHES "^(core|cli|lpgen)/" AND included MATCHES "^(Q[A-Za-z]|Qt|gui/)")
            list(APPEND offenders "${source}: ${included}")
        endif()
        get_filename_component(included_folder "${included}" DIRECTORY)
        if(included_folder AND EXISTS ${SOURCE_DIR}/${included} AND NOT included_folder STREQUAL folder)
            list(APPEND edges "${folder}>${included_folder}")
        endif()
    endforeach()
endforeach()

list(REMOVE_DUPLICATES edges)
foreach(edge IN LISTS edges)
    string(REPLACE ">" ";" ends "${edge}")
    list(GET ends 0 from)
    list(GET ends 1 to)
    if("${to}>${from}" IN_LIST edges AND from STRLESS to)
        list(APPEND offenders "${from} and ${to} include each other")
    endif()
endforeach()

if(offenders)
    string(REPLACE ";" "\n" offenders "${offenders}")
    message(FATAL_ERROR "Layer rules broken:\n${offenders}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files checked: the core and the batch command are free of Qt and gui/, no folders include each other")
