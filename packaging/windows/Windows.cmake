# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, included from the top CMakeLists.txt: vemo3.exe as Windows shows it, linked
# statically against Qt and the compiler's runtime so that it needs no DLL beyond Windows' own;
# then, beside it in the build folder, the folder the program is delivered as (Vemo3/), the
# installer and the portable zip.
set(VEMO_ICON_FILE ${PROJECT_SOURCE_DIR}/resources/icons/vemo3.ico)
set(VEMO_MANIFEST_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/vemo3.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vemo3.rc.in
               ${PROJECT_BINARY_DIR}/vemo3.rc @ONLY)
target_sources(vemo3 PRIVATE ${PROJECT_BINARY_DIR}/vemo3.rc)
set_property(SOURCE ${PROJECT_BINARY_DIR}/vemo3.rc APPEND PROPERTY OBJECT_DEPENDS
             ${VEMO_ICON_FILE} ${VEMO_MANIFEST_FILE})
# Every program of this build, the tests too, carries the compiler's runtime in itself.
string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")

# For small code, Qt's static Core already compiles every program that links it as Qt itself is
# compiled, one section per function and per variable, and links it with --gc-sections, which
# drops whatever nothing reaches.

# What the installer installs and the zip holds, stripped of its debugging information.
set(VEMO_DELIVERED ${PROJECT_BINARY_DIR}/Vemo3)
set(VEMO_INSTALLER ${PROJECT_BINARY_DIR}/Vemo3-${VEMO_PACKAGE_VERSION}-setup.exe)
set(VEMO_ZIP ${PROJECT_BINARY_DIR}/Vemo3-${VEMO_PACKAGE_VERSION}-windows.zip)
find_program(VEMO_STRIP NAMES ${CMAKE_CXX_COMPILER_TARGET}-strip x86_64-w64-mingw32-strip REQUIRED)
find_program(VEMO_MAKENSIS NAMES makensis REQUIRED)
# Qt is linked statically: its licence goes with the program (Debian's copy of the LGPL's text).
set(VEMO_LGPL /usr/share/common-licenses/LGPL-3 CACHE FILEPATH "The GNU LGPL 3's text")
add_custom_command(OUTPUT ${VEMO_DELIVERED}/vemo3.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VEMO_DELIVERED}
    COMMAND ${VEMO_STRIP} -o ${VEMO_DELIVERED}/vemo3.exe $<TARGET_FILE:vemo3>
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/ReadMe.vemo
            ${PROJECT_SOURCE_DIR}/resources/L2r3.vemo ${PROJECT_SOURCE_DIR}/resources/USAN.dat
            ${VEMO_DELIVERED}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${VEMO_DELIVERED}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${VEMO_LGPL} ${VEMO_DELIVERED}/LGPL-3.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY.txt
            ${VEMO_DELIVERED}
    DEPENDS vemo3 ${PROJECT_SOURCE_DIR}/resources/ReadMe.vemo
            ${PROJECT_SOURCE_DIR}/resources/L2r3.vemo ${PROJECT_SOURCE_DIR}/resources/USAN.dat
            ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/windows/THIRD-PARTY.txt
    COMMENT "The delivered folder: vemo3.exe, its help files, USAN.dat and the licences"
    VERBATIM)
add_custom_command(OUTPUT ${VEMO_INSTALLER}
    COMMAND ${VEMO_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DFILES=${VEMO_DELIVERED}
            -DICON=${VEMO_ICON_FILE} -DOUTFILE=${VEMO_INSTALLER}
            ${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi
    DEPENDS ${VEMO_DELIVERED}/vemo3.exe ${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi
            ${VEMO_ICON_FILE}
    COMMENT "The installer, ${VEMO_INSTALLER}"
    VERBATIM)
# Both made the same, byte for byte, by every build of the same sources: no time of the build in
# them (the installer keeps no file times; the zip dates its entries SOURCE_DATE_EPOCH).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${VEMO_ZIP}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/make-zip.py ${VEMO_ZIP}
            ${VEMO_DELIVERED}
    DEPENDS ${VEMO_DELIVERED}/vemo3.exe ${PROJECT_SOURCE_DIR}/packaging/make-zip.py
    COMMENT "The portable zip, ${VEMO_ZIP}"
    VERBATIM)
add_custom_target(vemo3_windows_packages ALL DEPENDS ${VEMO_INSTALLER} ${VEMO_ZIP})
