# SPDX-License-Identifier: GPL-3.0-or-later
# Names a built site's version and writes the two files that carry it (cmake -P, with SITE the
# site's folder and SOURCE packaging/web):
# - index.html, from its template: the page asks for every file of its own version;
# - service-worker.js, from its template: the version's name and the SHA-256 of every file of the
#   site, which it keeps only as a whole version, checked byte for byte.
# The version is a hash of the site's files (index.html's template standing for the page), so it
# changes with any of them and is the same for the same files: a pure function of the sources, with
# no time, path or order of the file system in it. The page test runs this again on a changed copy
# of the site to make a second version.
cmake_minimum_required(VERSION 3.19)
foreach(variable SITE SOURCE)
    if(NOT ${variable})
        message(FATAL_ERROR "Site.cmake needs -D${variable}=...")
    endif()
endforeach()

set(PAGE index.html)
set(WORKER service-worker.js)
file(GLOB names LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names ${PAGE} ${WORKER})
list(SORT names)

# One line per file, in name order: "<sha256>  <name>", as sha256sum prints it.
function(sha256_line path name out)
    file(SHA256 ${path} hash)
    set(${out} "${hash}  ${name}\n" PARENT_SCOPE)
endfunction()

set(listing "")
foreach(name IN LISTS names)
    sha256_line(${SITE}/${name} ${name} line)
    string(APPEND listing "${line}")
endforeach()
sha256_line(${SOURCE}/${PAGE} ${PAGE} line)
string(SHA256 version "${listing}${line}")
string(SUBSTRING ${version} 0 16 version)

# Written with fixed permissions, whatever the umask.
function(write_site_file name text)
    file(WRITE ${SITE}/${name} "${text}")
    file(CHMOD ${SITE}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

file(READ ${SOURCE}/${PAGE} page)
string(REPLACE "@VEMO_SITE_VERSION@" ${version} page "${page}")
write_site_file(${PAGE} "${page}")

list(APPEND names ${PAGE})
list(SORT names)
set(files "{\n")
foreach(name IN LISTS names)
    file(SHA256 ${SITE}/${name} hash)
    string(APPEND files "  '${name}': '${hash}',\n")
endforeach()
string(APPEND files "}")
file(READ ${SOURCE}/${WORKER} worker)
string(REPLACE "@VEMO_SITE_VERSION@" ${version} worker "${worker}")
string(REPLACE "@VEMO_SITE_FILES@" "${files}" worker "${worker}")
write_site_file(${WORKER} "${worker}")
message(STATUS "Site version ${version}: ${SITE}")
