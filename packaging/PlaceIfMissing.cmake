# SPDX-License-Identifier: GPL-3.0-or-later
# Copies SOURCE to DESTINATION only when there is nothing at DESTINATION, not even a dangling link:
# an existing file is the user's and stays as it is. The copy is writable by its owner whatever
# the source's mode, since the program rewrites it.
#   cmake -DSOURCE=... -DDESTINATION=... -P PlaceIfMissing.cmake
if(NOT DEFINED SOURCE OR NOT DEFINED DESTINATION)
    message(FATAL_ERROR "usage: cmake -DSOURCE=FILE -DDESTINATION=FILE -P PlaceIfMissing.cmake")
endif()
if(EXISTS "${DESTINATION}" OR IS_SYMLINK "${DESTINATION}")
    return()
endif()
file(COPY_FILE "${SOURCE}" "${DESTINATION}")
file(CHMOD "${DESTINATION}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
