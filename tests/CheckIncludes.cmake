# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source of the program includes from a folder above its own. The folders stand in
# layers, each including only from itself and the layers below:
#   core/  <  ui/  <  converter/, settings/, help/, about/ (the windows)  <  app/
# A window's folder includes from no other window's folder, and no source of the program includes
# the tests, benchmarks or fuzzers.
# Symbolic links are not followed: a wine prefix in a build folder links its drive Z: to "/".
cmake_minimum_required(VERSION 3.22)
cmake_policy(SET CMP0009 NEW)
set(window_folders converter settings help about)
set(rank_core 0)
set(rank_ui 1)
foreach(folder IN LISTS window_folders)
    set(rank_${folder} 2)
endforeach()
set(rank_app 3)
set(folders core ui ${window_folders} app)
set(never_included tests bench fuzz)

set(violations)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files LIST_DIRECTORIES false
         ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH source ${SOURCE_DIR} ${file})
        get_filename_component(directory ${file} DIRECTORY)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" name
                   "${line}")
            # As the compiler looks: beside the including file first (for quotes), then from the
            # project's root. What is found in neither is the system's, Qt's or generated (moc
            # output) and belongs to no layer.
            if(line MATCHES "\"" AND EXISTS ${directory}/${name})
                get_filename_component(included ${directory}/${name} ABSOLUTE)
            elseif(EXISTS ${SOURCE_DIR}/${name} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${name})
                get_filename_component(included ${SOURCE_DIR}/${name} ABSOLUTE)
            else()
                continue()
            endif()
            file(RELATIVE_PATH included ${SOURCE_DIR} ${included})
            string(REGEX REPLACE "/.*" "" top "${included}")
            if(top IN_LIST never_included)
                list(APPEND violations "${source} includes ${included}, which is not the program's")
            elseif(NOT top IN_LIST folders OR top STREQUAL folder)
                continue()
            elseif(rank_${top} GREATER rank_${folder})
                list(APPEND violations "${source} includes ${included}: ${top}/ is above ${folder}/")
            elseif(folder IN_LIST window_folders AND top IN_LIST window_folders)
                list(APPEND violations "${source} includes ${included}: one window includes another")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " violations)
    message(FATAL_ERROR "Includes against the order of the layers:\n  ${violations}")
endif()
