# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source of the program runs an event loop inside a handler: a dialog's or menu's
# exec(), a QEventLoop, or processEvents and its kin standing in for one. The program never waits
# for a box (ui/Toolkit.h); the one loop is the application's own, which RunEventLoop starts from
# main. Comments are not read. Prints each finding as "file:line: text".
cmake_minimum_required(VERSION 3.22)
set(folders core ui converter settings help about app)
set(loop_calls "(\\.|->|::)exec[ \t]*\\(|processEvents|QEventLoop|sendPostedEvents|flushWindowSystemEvents|emscripten_sleep|qWait")
# The application's loop, where main's own run of the program starts it.
set(main_loop_file ui/Toolkit.cpp)
set(main_loop_line "^[ \t]*return QApplication::exec\\(\\);$")

set(findings)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files LIST_DIRECTORIES false
         ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(RELATIVE_PATH source ${SOURCE_DIR} ${file})
        # One list element per line, empty lines too: the characters that a CMake list would take
        # for its own (";" and brackets) stand in for themselves until a line is read.
        file(READ ${file} content)
        string(REPLACE ";" "<semicolon>" content "${content}")
        string(REPLACE "[" "<open>" content "${content}")
        string(REPLACE "]" "<close>" content "${content}")
        string(REPLACE "\n" ";" lines "${content}")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            string(REPLACE "<semicolon>" ";" line "${line}")
            string(REPLACE "<open>" "[" line "${line}")
            string(REPLACE "<close>" "]" line "${line}")
            string(REGEX REPLACE "//.*" "" code "${line}")
            if(NOT code MATCHES "${loop_calls}")
                continue()
            endif()
            if(source STREQUAL main_loop_file AND code MATCHES "${main_loop_line}")
                continue()
            endif()
            string(STRIP "${code}" code)
            string(REPLACE ";" "<semicolon>" code "${code}")
            list(APPEND findings "${source}:${number}: ${code}")
        endforeach()
    endforeach()
endforeach()

if(findings)
    list(JOIN findings "\n  " findings)
    string(REPLACE "<semicolon>" ";" findings "${findings}")
    message(FATAL_ERROR "An event loop inside a handler (no box may wait):\n  ${findings}")
endif()
