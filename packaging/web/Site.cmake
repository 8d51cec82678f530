# SPDX-License-Identifier: GPL-3.0-or-later
# Names a built site's version and writes the two files that carry it (cmake -P, with SITE the
# site's folder and SOURCE packaging/web):
# - index.html, from its template: the page asks for every file of its own version, and knows the
#   SHA-256 of each, so that it uses none that is not its version's (a server updated while the
#   page loads): the browser checks every script and style sheet the template names (their
#   integrity attribute, added here), and the loader checks every file it loads by the list;
# - service-worker.js, from its template: the version's name and the SHA-256 of every file of the
#   site, which it keeps only as a whole version, checked byte for byte.
# The version is a hash of the site's files (index.html's template standing for the page), so it
# changes with any of them and is the same for the same files: a pure function of the sources, with
# no time, path or order of the file system in it. The page tests run this again on changed copies
# of the site to make other versions.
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
foreach(name IN LISTS names)
    # The names are written into the page's attributes and the worker's code as they are.
    if(NOT name MATCHES "^[A-Za-z0-9._-]+$")
        message(FATAL_ERROR "A site file's name the page cannot list: '${name}'")
    endif()
endforeach()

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

# A file's hash as subresource integrity writes it: "sha256-" and the digest in Base64.
function(integrity path out)
    file(SHA256 ${path} hex)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    set(text "")
    # 32 bytes: ten groups of three bytes, four characters each, then two bytes and a pad.
    foreach(start RANGE 0 60 6)
        string(SUBSTRING "${hex}0000" ${start} 6 group)
        math(EXPR bits "0x${group}")
        foreach(shift 18 12 6 0)
            math(EXPR index "(${bits} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 character)
            string(APPEND text "${character}")
        endforeach()
    endforeach()
    string(SUBSTRING "${text}" 0 43 text)
    set(${out} "sha256-${text}=" PARENT_SCOPE)
endfunction()

# Written with fixed permissions, whatever the umask.
function(write_site_file name text)
    file(WRITE ${SITE}/${name} "${text}")
    file(CHMOD ${SITE}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

# The page: its version, the list of its files with their hashes ("<name> <integrity> ..."), and on
# each script and style sheet it names the integrity of its file. Anything else a script or style
# sheet could come from would go unchecked: the build refuses it.
set(list "")
foreach(name IN LISTS names)
    integrity(${SITE}/${name} hash)
    set(hash_${name} ${hash})
    string(APPEND list " ${name} ${hash}")
endforeach()
string(STRIP "${list}" list)
file(READ ${SOURCE}/${PAGE} page)
string(REPLACE "@VEMO_SITE_VERSION@" ${version} page "${page}")
string(REPLACE "@VEMO_SITE_FILES@" "${list}" page "${page}")
string(REGEX MATCHALL "<script[^>]*>|<link[^>]*>" tags "${page}")
foreach(tag IN LISTS tags)
    if(tag MATCHES "^<link" AND NOT tag MATCHES "rel=\"stylesheet\"")
        continue()  # the manifest and the icons, which the browser loads for itself
    endif()
    set(name "")
    if(tag MATCHES " (src|href)=\"([^\"?#]*)[^\"]*\"")
        set(name ${CMAKE_MATCH_2})
    endif()
    if(NOT DEFINED hash_${name} OR tag MATCHES "integrity=")
        message(FATAL_ERROR "The page's ${tag} does not name a file of the site")
    endif()
    string(REGEX REPLACE "[ /]*>$" " integrity=\"${hash_${name}}\">" checked "${tag}")
    string(REPLACE "${tag}" "${checked}" page "${page}")
endforeach()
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
