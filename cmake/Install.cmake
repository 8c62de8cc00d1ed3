# The installation: the bundle under <prefix>/lib/tavi-ai, a command on the
# PATH, the desktop entry, the MIME type of Illustrator documents and the
# program's icon; then the desktop's databases are brought up to date, so
# that the desktop knows the program at once. The install keeps a list of
# what it put there beside the bundle, for cmake -P <prefix>/lib/tavi-ai/uninstall.cmake.
#     cmake --install build --strip [--prefix PREFIX]
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME TaviAi)

set(TAVI_INSTALL_HOME "lib/tavi-ai")
set(TAVI_INSTALL_BUNDLE "${TAVI_INSTALL_HOME}/${TAVI_APP_NAME}.app/Contents")
set(TAVI_INSTALL_APPLICATIONS "${CMAKE_INSTALL_DATADIR}/applications")
set(TAVI_INSTALL_MIME "${CMAKE_INSTALL_DATADIR}/mime/packages")
set(TAVI_ICON_SIZES 16 24 32 48 64 128 256)

# Every folder the install writes into, with the folders above it, so that
# the uninstall removes those the install made (and only those).
set(TAVI_INSTALL_FOLDERS)
foreach(folder IN ITEMS
        "${CMAKE_INSTALL_BINDIR}"
        "${TAVI_INSTALL_BUNDLE}/MacOS" "${TAVI_INSTALL_BUNDLE}/Helpers"
        "${TAVI_INSTALL_BUNDLE}/PlugIns" "${TAVI_INSTALL_BUNDLE}/Resources"
        "${TAVI_INSTALL_APPLICATIONS}" "${TAVI_INSTALL_MIME}"
        "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
    while(folder AND NOT folder STREQUAL ".")
        list(APPEND TAVI_INSTALL_FOLDERS "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
foreach(size IN LISTS TAVI_ICON_SIZES)
    list(APPEND TAVI_INSTALL_FOLDERS "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}"
         "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
list(REMOVE_DUPLICATES TAVI_INSTALL_FOLDERS)
# The deepest first, as they are removed.
list(SORT TAVI_INSTALL_FOLDERS ORDER DESCENDING)
set(TAVI_INSTALL_FOLDER_ITEMS "")
foreach(folder IN LISTS TAVI_INSTALL_FOLDERS)
    string(APPEND TAVI_INSTALL_FOLDER_ITEMS " \"${folder}\"")
endforeach()

# First, before anything is written: the prefix, made absolute, must be one
# that the desktop entry, the lists and the uninstall can name, and the
# folders that do not exist yet are noted.
install(CODE "
    get_filename_component(TAVI_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    set(CMAKE_INSTALL_PREFIX \"\${TAVI_PREFIX}\")
    # GIO looks for the command of a desktop entry before it undoes the
    # entry's doubled percent signs, so it never finds one whose path holds
    # a percent sign.
    if(TAVI_PREFIX MATCHES \"[][;%\\\\\\\\\\n\\r]\")
        message(FATAL_ERROR \"Tavi Ai cannot be installed into a folder whose name holds a semicolon, a bracket, a percent sign, a backslash or a line break: \${TAVI_PREFIX}\")
    endif()
    # An install over an earlier one keeps what that listed: the folders it
    # made exist now, and an older version may have put files there that
    # this one does not.
    set(TAVI_EARLIER_FILES)
    set(TAVI_MADE_FOLDERS)
    foreach(name IN ITEMS files folders)
        set(earlier \"\$ENV{DESTDIR}\${TAVI_PREFIX}/${TAVI_INSTALL_HOME}/installed-\${name}.txt\")
        if(EXISTS \"\${earlier}\" AND NOT IS_DIRECTORY \"\${earlier}\")
            file(STRINGS \"\${earlier}\" earlier)
            if(name STREQUAL files)
                set(TAVI_EARLIER_FILES \${earlier})
            else()
                set(TAVI_MADE_FOLDERS \${earlier})
            endif()
        endif()
    endforeach()
    foreach(folder IN ITEMS${TAVI_INSTALL_FOLDER_ITEMS})
        if(NOT IS_DIRECTORY \"\$ENV{DESTDIR}\${TAVI_PREFIX}/\${folder}\")
            list(APPEND TAVI_MADE_FOLDERS \"\${TAVI_PREFIX}/\${folder}\")
        endif()
    endforeach()
    if(NOT IS_DIRECTORY \"\$ENV{DESTDIR}\${TAVI_PREFIX}\")
        list(APPEND TAVI_MADE_FOLDERS \"\${TAVI_PREFIX}\")
    endif()
    # CMake writes its list of the installed files into the build folder
    # at the end: owned by the build folder's owner, so that root installing
    # a user's build leaves that user a build that user can install again.
    if(CMAKE_INSTALL_COMPONENT)
        set(manifest \"${CMAKE_BINARY_DIR}/install_manifest_\${CMAKE_INSTALL_COMPONENT}.txt\")
    else()
        set(manifest \"${CMAKE_BINARY_DIR}/install_manifest.txt\")
    endif()
    file(REMOVE \"\${manifest}\")
    execute_process(COMMAND \"\${CMAKE_COMMAND}\" -E touch \"\${manifest}\"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
        message(FATAL_ERROR \"Nothing installed: the list of installed files cannot be written into the build folder ${CMAKE_BINARY_DIR}. Install a build of your own (scripts/run makes one), or as the build folder's owner.\")
    endif()
    execute_process(COMMAND chown \"--reference=${CMAKE_BINARY_DIR}\" \"\${manifest}\"
                    OUTPUT_QUIET ERROR_QUIET)
")

# The bundle: the executables as targets, so that --strip strips them.
install(TARGETS tavi_ai tavi_xmp_reader RUNTIME DESTINATION "${TAVI_INSTALL_BUNDLE}/MacOS")
foreach(tool IN LISTS TAVI_TOOL_TARGETS)
    install(TARGETS ${tool} RUNTIME DESTINATION "${TAVI_INSTALL_BUNDLE}/Helpers")
endforeach()
install(TARGETS tavi_application LIBRARY DESTINATION "${TAVI_INSTALL_BUNDLE}/PlugIns")
if(TARGET tavi_changelog_viewer)
    install(TARGETS tavi_changelog_viewer LIBRARY DESTINATION "${TAVI_INSTALL_BUNDLE}/PlugIns")
endif()
install(FILES "${TAVI_BUNDLE_DIR}/Contents/Info.plist" DESTINATION "${TAVI_INSTALL_BUNDLE}")
install(FILES "${TAVI_BUNDLE_RESOURCES}/AppIcon.png" ${TAVI_BUNDLE_RESOURCE_FILES}
        DESTINATION "${TAVI_INSTALL_BUNDLE}/Resources")

# A command on the PATH: a link to the executable, beside the bundle's home.
file(RELATIVE_PATH TAVI_LINK_TARGET "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${TAVI_INSTALL_BUNDLE}/MacOS/${TAVI_APP_NAME}")
file(CREATE_LINK "${TAVI_LINK_TARGET}" "${CMAKE_CURRENT_BINARY_DIR}/tavi-ai" SYMBOLIC)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/tavi-ai" DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The MIME type of Illustrator documents, and the program's icon in the
# hicolor theme, which the desktop entry names.
install(FILES "${PROJECT_SOURCE_DIR}/resources/linux/tavi-ai.xml" DESTINATION "${TAVI_INSTALL_MIME}")
foreach(size IN LISTS TAVI_ICON_SIZES)
    install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/tavi-ai-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME tavi-ai.png)
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/tavi-ai.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The desktop entry runs the command where it was installed, by its absolute
# path: a desktop drops an entry whose command it does not find on its PATH.
# Written at install time, when the prefix is known.
install(CODE "
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallTime.cmake\")
    tavi_desktop_exec_argument(TAVI_EXEC \"\${TAVI_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavi-ai\")
    file(READ \"${PROJECT_SOURCE_DIR}/resources/linux/tavi-ai.desktop.in\" TAVI_TEXT)
    string(CONFIGURE \"\${TAVI_TEXT}\" TAVI_TEXT @ONLY)
    tavi_install_text(\"\${TAVI_PREFIX}/${TAVI_INSTALL_APPLICATIONS}/tavi-ai.desktop\" TAVI_TEXT)
")

# The uninstall beside the bundle, with the lists of what the install put
# there (themselves included) and of the folders it made. Then the
# databases, unless the files are staged for a package (DESTDIR), whose own
# scripts do that on the system it is installed on.
install(FILES "${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake" DESTINATION "${TAVI_INSTALL_HOME}"
        RENAME uninstall.cmake)
install(FILES "${PROJECT_SOURCE_DIR}/cmake/DesktopDatabases.cmake" DESTINATION "${TAVI_INSTALL_HOME}"
        RENAME desktop-databases.cmake)
configure_file("${PROJECT_SOURCE_DIR}/cmake/RemoveDesktopIcons.cmake.in"
               "${CMAKE_CURRENT_BINARY_DIR}/remove-desktop-icons.cmake" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/remove-desktop-icons.cmake" DESTINATION "${TAVI_INSTALL_HOME}")
install(CODE "
    set(TAVI_HOME \"\${TAVI_PREFIX}/${TAVI_INSTALL_HOME}\")
    # CMake's own list names the files where they are used (without
    # DESTDIR).
    set(TAVI_TEXT \${TAVI_EARLIER_FILES} \${CMAKE_INSTALL_MANIFEST_FILES}
        \"\${TAVI_HOME}/installed-files.txt\" \"\${TAVI_HOME}/installed-folders.txt\")
    list(REMOVE_DUPLICATES TAVI_TEXT)
    list(JOIN TAVI_TEXT \"\\n\" TAVI_TEXT)
    string(APPEND TAVI_TEXT \"\\n\")
    tavi_install_text(\"\${TAVI_HOME}/installed-files.txt\" TAVI_TEXT)
    # The deepest first, as they are removed.
    list(REMOVE_DUPLICATES TAVI_MADE_FOLDERS)
    list(SORT TAVI_MADE_FOLDERS ORDER DESCENDING)
    list(JOIN TAVI_MADE_FOLDERS \"\\n\" TAVI_TEXT)
    string(APPEND TAVI_TEXT \"\\n\")
    tavi_install_text(\"\${TAVI_HOME}/installed-folders.txt\" TAVI_TEXT)
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopDatabases.cmake\")
        tavi_refresh_desktop_databases(\"\${TAVI_PREFIX}\")
    endif()
")
