# Brings the desktop's databases in one installation prefix up to date with
# the entries, MIME types and icons found there, as distribution packages do
# in their scripts: the applications' MIME cache, which GIO and xdg-mime read
# to find the program for a type, the shared MIME database, and the hicolor
# icon cache where that theme is described (a cache without it is never
# read). A tool that is not installed is skipped: the desktops then read the
# files themselves or not at all, as without this program.
# Runs at install and uninstall time (cmake -P).
function(tavi_refresh_desktop_databases prefix)
    set(applications "${prefix}/share/applications")
    find_program(TAVI_UPDATE_DESKTOP_DATABASE update-desktop-database)
    if(TAVI_UPDATE_DESKTOP_DATABASE AND IS_DIRECTORY "${applications}")
        execute_process(COMMAND "${TAVI_UPDATE_DESKTOP_DATABASE}" -q "${applications}")
    endif()
    set(mime "${prefix}/share/mime")
    find_program(TAVI_UPDATE_MIME_DATABASE update-mime-database)
    if(TAVI_UPDATE_MIME_DATABASE AND IS_DIRECTORY "${mime}/packages")
        execute_process(COMMAND "${TAVI_UPDATE_MIME_DATABASE}" "${mime}")
    endif()
    set(hicolor "${prefix}/share/icons/hicolor")
    find_program(TAVI_UPDATE_ICON_CACHE NAMES gtk-update-icon-cache gtk4-update-icon-cache)
    if(TAVI_UPDATE_ICON_CACHE AND EXISTS "${hicolor}/index.theme")
        execute_process(COMMAND "${TAVI_UPDATE_ICON_CACHE}" -q -t -f "${hicolor}")
    endif()
endfunction()

# What the databases leave in a folder of the prefix that the installation
# made, once no entry of any program is left there: the folder made for the
# applications keeps only its MIME cache, the one made for the MIME database
# only what update-mime-database generated. Removed, so that the folders go
# with the installation.
function(tavi_remove_empty_databases folder)
    get_filename_component(name "${folder}" NAME)
    if(name STREQUAL "applications")
        file(GLOB_RECURSE entries "${folder}/*.desktop")
        if(NOT entries)
            file(REMOVE "${folder}/mimeinfo.cache")
        endif()
    elseif(name STREQUAL "mime")
        file(GLOB packages "${folder}/packages/*")
        if(NOT packages)
            file(REMOVE_RECURSE "${folder}")
        endif()
    endif()
endfunction()
