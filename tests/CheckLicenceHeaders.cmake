# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source, build file or script of the project does not name its licence in its first
# lines, so that a new file cannot slip in without it: C++, shell, CMake, Python, JavaScript, the
# page's HTML and CSS, the installer script, and the files the packages install that we write
# (desktop entry, AppStream metadata, manual page, Windows manifest and resource script). The AppStream
# metadata is CC0-1.0, as AppStream asks; the patches to Qt are under Qt's licence, and images,
# help texts and licence texts carry none.
# Symbolic links are not followed: a wine prefix in a build folder links its drive Z: to "/".
cmake_policy(SET CMP0009 NEW)
set(patterns *.cpp *.h *.sh *.cmake *.nsi CMakeLists.txt *.py *.js *.html *.css *.desktop *.xml
    *.1 *.manifest *.rc.in)
# The project's own folders only: build folders sit inside the source tree (build*/ by our scripts,
# obj-<triple>/ in a Debian package build; each has a CMakeCache.txt).
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
list(TRANSFORM patterns PREPEND ${SOURCE_DIR}/ OUTPUT_VARIABLE globs)
file(GLOB files LIST_DIRECTORIES false ${globs})
list(APPEND files ${SOURCE_DIR}/.ci/run)
foreach(entry IN LISTS entries)
    if(entry MATCHES "^(build|\\.git$)" OR NOT IS_DIRECTORY ${SOURCE_DIR}/${entry}
       OR EXISTS ${SOURCE_DIR}/${entry}/CMakeCache.txt)
        continue()
    endif()
    list(TRANSFORM patterns PREPEND ${SOURCE_DIR}/${entry}/ OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE found LIST_DIRECTORIES false ${globs})
    list(APPEND files ${found})
endforeach()
set(missing)
foreach(file IN LISTS files)
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    file(STRINGS ${file} head LIMIT_COUNT 3)
    set(licence "GPL-3\\.0-or-later")
    if(relative MATCHES "\\.metainfo\\.xml$")
        set(licence "CC0-1\\.0")
    endif()
    if(NOT head MATCHES "SPDX-License-Identifier: ${licence}")
        list(APPEND missing ${relative})
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR
        "No SPDX line with the licence expected in the first lines of:\n  ${missing}")
endif()
