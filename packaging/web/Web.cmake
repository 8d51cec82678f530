# SPDX-License-Identifier: GPL-3.0-or-later
# The web build, included from the top CMakeLists.txt: the program compiled to WebAssembly and,
# in site/ of the build folder, the static site that serves it: the page, its loader, the
# program's .js and .wasm, the help files, and the licences of what the page carries.

# The fonts the page brings for "Arial": Debian's Liberation Sans, which has Arial's metrics. The
# browser's Qt knows no fonts of the system it runs on. Each is cut down to the characters the
# program can show (packaging/web/subset-font.py), a third of its download.
set(VEMO_FONT_DIR /usr/share/fonts/truetype/liberation CACHE PATH "Liberation Sans, from fonts-liberation")
set(VEMO_FONT_PYTHON /usr/bin/python3 CACHE FILEPATH "A Python with fontTools (python3-fonttools)")
set(VEMO_FONT_FILES)
foreach(face Regular Bold Italic BoldItalic)
    set(font ${PROJECT_BINARY_DIR}/fonts/LiberationSans-${face}.ttf)
    add_custom_command(OUTPUT ${font}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/fonts
        COMMAND ${VEMO_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/packaging/web/subset-font.py
                ${VEMO_FONT_DIR}/LiberationSans-${face}.ttf ${font}
        DEPENDS ${VEMO_FONT_DIR}/LiberationSans-${face}.ttf
                ${PROJECT_SOURCE_DIR}/packaging/web/subset-font.py
        COMMENT "Liberation Sans ${face}, cut down to the program's characters"
        VERBATIM)
    list(APPEND VEMO_FONT_FILES ${font})
endforeach()
set_source_files_properties(${VEMO_FONT_FILES} PROPERTIES QT_RESOURCE_ALIAS_PREFIX "")
foreach(file IN LISTS VEMO_FONT_FILES)
    get_filename_component(name ${file} NAME)
    set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
endforeach()
qt_add_resources(vemo_ui "vemo3_web_fonts" PREFIX "/vemo3/fonts" FILES ${VEMO_FONT_FILES})

# What the page's hooks need (app/PageHooks.cpp): the program's own widgets, read by name.
target_sources(vemo_app PRIVATE app/PageHooks.cpp)

# The accessibility mirror (ui/PlatformAccessibility.cpp), whose page half is linked into the
# program's script. Qt's accessibility is switched on through its private platform API, which the
# browser's platform plugin never calls.
target_sources(vemo_ui PRIVATE ui/PlatformAccessibility.cpp)
target_link_libraries(vemo_ui PRIVATE Qt6::GuiPrivate)
set(VEMO_MIRROR_SCRIPT ${PROJECT_SOURCE_DIR}/ui/PlatformAccessibility.js)
target_link_options(vemo_ui INTERFACE "SHELL:--js-library ${VEMO_MIRROR_SCRIPT}")

# A program as a page starts it. No box of the program waits inside a handler (ui/Toolkit.h), so
# nothing needs the program's stack set aside while the browser runs: the page is linked without
# asyncify, whose instrumentation of every function that might be on such a stack (with virtual
# calls, most of Qt) would make it half as large again and slower to start.
function(vemo_web_module target)
    target_link_options(${target} PRIVATE
        # A module that the page's loader starts.
        -sMODULARIZE=1 -sEXPORT_NAME=createQtAppInstance
        # When the event loop ends, main returns and the page hears of it.
        -sEXIT_RUNTIME=1)
endfunction()

# A window test program in the page. Its tests do wait inside a test for Qt's timers and signals
# (QSignalSpy::wait runs an event loop), which in the browser needs the program's stack set aside
# while the browser runs: these are linked with asyncify.
function(vemo_web_test_module target)
    vemo_web_module(${target})
    target_link_options(${target} PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536)
endfunction()

# The program as the site's loader starts it.
function(vemo_web_page target)
    vemo_web_module(${target})
    target_link_options(${target} PRIVATE
        # The page reads the program's windows through this.
        -sEXPORTED_FUNCTIONS=_main,_vemo_widgets
        # No code made from text at run time (eval, new Function): the page's security policy
        # lets the browser compile the program's WebAssembly and nothing else.
        -sDYNAMIC_EXECUTION=0)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VEMO_MIRROR_SCRIPT})
    set_target_properties(${target} PROPERTIES QT_WASM_EXTRA_EXPORTED_METHODS
        "FS,UTF8ToString,addRunDependency,removeRunDependency")
endfunction()
vemo_web_page(vemo3)

# The site: everything a web server needs, in one folder, made afresh each time. Site.cmake then
# names its version, a hash of its files, in the page and in the service worker, which it writes
# from their templates.
set(VEMO_SITE ${PROJECT_BINARY_DIR}/site)
set(VEMO_LGPL /usr/share/common-licenses/LGPL-3 CACHE FILEPATH "The GNU LGPL 3's text")
set(VEMO_SITE_SOURCES
    ${PROJECT_SOURCE_DIR}/packaging/web/loader.js
    ${PROJECT_SOURCE_DIR}/packaging/web/page.css
    ${PROJECT_SOURCE_DIR}/packaging/web/manifest.webmanifest
    ${PROJECT_SOURCE_DIR}/packaging/web/THIRD-PARTY.txt
    ${PROJECT_SOURCE_DIR}/resources/ReadMe.vemo
    ${PROJECT_SOURCE_DIR}/resources/L2r3.vemo
    ${PROJECT_SOURCE_DIR}/resources/icons/vemo3-32.png
    ${PROJECT_SOURCE_DIR}/resources/icons/vemo3-192.png
    ${PROJECT_SOURCE_DIR}/resources/icons/vemo3-512.png
    ${PROJECT_SOURCE_DIR}/resources/icons/vemo3-maskable-512.png)
set(VEMO_SITE_TEMPLATES
    ${PROJECT_SOURCE_DIR}/packaging/web/index.html
    ${PROJECT_SOURCE_DIR}/packaging/web/service-worker.js
    ${PROJECT_SOURCE_DIR}/packaging/web/Site.cmake)
set(VEMO_SITE_VERSION_COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/packaging/web)
add_custom_command(OUTPUT ${VEMO_SITE}/vemo3.wasm ${VEMO_SITE}/vemo3.js
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VEMO_SITE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VEMO_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy ${VEMO_SITE_SOURCES} ${VEMO_SITE}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${VEMO_SITE}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${VEMO_LGPL} ${VEMO_SITE}/LGPL-3.txt
    COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-liberation/copyright
            ${VEMO_SITE}/LIBERATION-FONTS.txt
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:vemo3>/vemo3.js ${VEMO_SITE}/vemo3.js
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:vemo3>/vemo3.wasm ${VEMO_SITE}/vemo3.wasm
    COMMAND ${VEMO_SITE_VERSION_COMMAND} -DSITE=${VEMO_SITE}
            -P ${PROJECT_SOURCE_DIR}/packaging/web/Site.cmake
    DEPENDS vemo3 ${VEMO_SITE_SOURCES} ${VEMO_SITE_TEMPLATES} ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "The site: ${VEMO_SITE}"
    VERBATIM)
add_custom_target(vemo3_site ALL DEPENDS ${VEMO_SITE}/vemo3.wasm)

# The site as one archive, to put on a server: the same bytes from every build of the same
# sources (packaging/make-zip.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VEMO_SITE_ZIP ${PROJECT_BINARY_DIR}/Vemo3-${VEMO_PACKAGE_VERSION}-web.zip)
add_custom_command(OUTPUT ${VEMO_SITE_ZIP}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/make-zip.py ${VEMO_SITE_ZIP}
            ${VEMO_SITE} Vemo3-web
    DEPENDS ${VEMO_SITE}/vemo3.wasm ${PROJECT_SOURCE_DIR}/packaging/make-zip.py
    COMMENT "The site as one archive: ${VEMO_SITE_ZIP}"
    VERBATIM)
add_custom_target(vemo3_site_zip ALL DEPENDS ${VEMO_SITE_ZIP})

# A page that bench/web-startup.py times the converter's against, built, linked and served the same
# way: the site's own files with this program as vemo3.js and vemo3.wasm, in a folder of the build.
function(vemo_bench_site site target folder what)
    vemo_web_page(${target})
    set(dir ${PROJECT_BINARY_DIR}/${folder})
    add_custom_target(${site}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${CMAKE_COMMAND} -E copy ${VEMO_SITE_SOURCES} ${dir}
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:${target}>/${target}.js ${dir}/vemo3.js
        COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:${target}>/${target}.wasm
                ${dir}/vemo3.wasm
        COMMAND ${VEMO_SITE_VERSION_COMMAND} -DSITE=${dir}
                -P ${PROJECT_SOURCE_DIR}/packaging/web/Site.cmake
        DEPENDS ${target}
        COMMENT "${what}: ${dir}"
        VERBATIM)
endfunction()

# The yardstick for the page's start-up: an empty Qt window.
qt_add_executable(empty_window_page EXCLUDE_FROM_ALL bench/EmptyWindow.cpp app/PageHooks.cpp)
target_link_libraries(empty_window_page PRIVATE Qt6::Widgets)
vemo_bench_site(vemo3_bench_site empty_window_page bench-site "The yardstick's site")

# What the accessibility mirror adds to the page's start (bench/web-startup.py --mirror): the
# converter's page without it.
qt_add_executable(page_without_mirror EXCLUDE_FROM_ALL bench/PageWithoutMirror.cpp)
target_link_libraries(page_without_mirror PRIVATE vemo_app)
vemo_bench_site(vemo3_site_without_mirror page_without_mirror site-without-mirror
    "The page without the accessibility mirror")
