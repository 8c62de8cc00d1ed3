# Helpers the installation runs at install time (cmake --install), when the
# prefix is known.

# The Exec argument of a desktop entry for a program at an absolute path, as
# the desktop entry format wants: quoted when it holds a character
# that is reserved there (in quotes, " ` $ and \ get a backslash), a percent
# sign doubled, and every backslash doubled once more by the string escapes
# of the entry's values. A path without such characters stays bare, which
# also the simplest readers of entries (that split at blanks) understand.
function(tavi_desktop_exec_argument out path)
    set(argument "${path}")
    if(argument MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
        string(REPLACE "\\" "\\\\" argument "${argument}")
        string(REPLACE "\"" "\\\"" argument "${argument}")
        string(REPLACE "`" "\\`" argument "${argument}")
        string(REPLACE "$" "\\$" argument "${argument}")
        set(argument "\"${argument}\"")
    endif()
    string(REPLACE "%" "%%" argument "${argument}")
    string(REPLACE "\\" "\\\\" argument "${argument}")
    set(${out} "${argument}" PARENT_SCOPE)
endfunction()

# Installs a file made at install time: the text held by the variable
# text_var, at destination (under DESTDIR), listed with the installed files.
function(tavi_install_text destination text_var)
    message(STATUS "Installing: $ENV{DESTDIR}${destination}")
    file(WRITE "$ENV{DESTDIR}${destination}" "${${text_var}}")
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${destination}" PARENT_SCOPE)
endfunction()
