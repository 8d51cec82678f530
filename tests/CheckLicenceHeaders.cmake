# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source, build file or script of the project does not name its licence in its first
# lines, so that a new file cannot slip in without it.
file(GLOB_RECURSE files LIST_DIRECTORIES false
    ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.sh ${SOURCE_DIR}/*.cmake
    ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/.ci/run)
set(missing)
foreach(file IN LISTS files)
    # Build folders sit inside the source tree; only the project's own files count.
    file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
    if(relative MATCHES "^build")
        continue()
    endif()
    file(STRINGS ${file} head LIMIT_COUNT 3)
    if(NOT head MATCHES "SPDX-License-Identifier: GPL-3\\.0-or-later")
        list(APPEND missing ${relative})
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "No SPDX licence line in the first lines of:\n  ${missing}")
endif()
