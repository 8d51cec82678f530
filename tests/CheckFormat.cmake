# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when any C++ source of the project differs from what clang-format makes of it.
file(GLOB_RECURSE sources
    ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/core/*.h
    ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h
    ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
    ${SOURCE_DIR}/converter/*.cpp ${SOURCE_DIR}/converter/*.h
    ${SOURCE_DIR}/settings/*.cpp ${SOURCE_DIR}/settings/*.h
    ${SOURCE_DIR}/help/*.cpp ${SOURCE_DIR}/help/*.h
    ${SOURCE_DIR}/about/*.cpp ${SOURCE_DIR}/about/*.h
    ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
    ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/fuzz/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Some sources are not formatted; run clang-format -i on them.")
endif()
