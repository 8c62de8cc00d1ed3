# Removes an installation of Tavi Ai: every file the install put there, the
# folders it made (once empty), and the program's entries in the desktop's
# databases; and the document icons that the program wrote into the icon
# themes of the user who runs it (through sudo, also of the user who ran
# sudo). Installed beside the program; run it with
#     cmake -P <prefix>/lib/tavi-ai/uninstall.cmake
# Other users' icons and everyone's settings lie in the users' own folders
# and are theirs to remove (README.md says how).
cmake_minimum_required(VERSION 3.25)

set(here "${CMAKE_CURRENT_LIST_DIR}")
# The prefix is three folders up: <prefix>/lib/tavi-ai/uninstall.cmake.
get_filename_component(prefix "${here}/../.." ABSOLUTE)
include("${here}/desktop-databases.cmake")

if(NOT EXISTS "${here}/installed-files.txt")
    message(FATAL_ERROR "No list of installed files in ${here}: nothing removed.")
endif()

# Installs before this one had no such script.
if(EXISTS "${here}/remove-desktop-icons.cmake")
    include("${here}/remove-desktop-icons.cmake")
    tavi_remove_desktop_icons()
    tavi_remove_sudo_users_desktop_icons()
endif()
file(STRINGS "${here}/installed-files.txt" files)
file(STRINGS "${here}/installed-folders.txt" folders)

foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing: ${file}")
        file(REMOVE "${file}")
    endif()
endforeach()

tavi_refresh_desktop_databases("${prefix}")

# The folders the install made, the deepest first; one that holds anything
# else (another program's files, the user's) stays.
foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${folder}" OR IS_SYMLINK "${folder}")
        continue()
    endif()
    tavi_remove_empty_databases("${folder}")
    if(NOT IS_DIRECTORY "${folder}")
        continue()
    endif()
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left)
        message(STATUS "Removing: ${folder}")
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()
