#!/bin/sh
# Copies two files for the icon import when the program's own copy failed:
#   copyFile.scpt SOURCE1 DESTINATION1 SOURCE2 DESTINATION2
# Each argument is a shell path (characters that a shell interprets are
# escaped with a backslash; a line feed stands inside single quotes). The
# escaping is undone here by hand: nothing is ever evaluated. Prints nothing
# when both files were copied, and the reason otherwise.

# Undoes the shell-path escaping of $1 into $plain.
unescape() {
    rest=$1
    plain=
    while [ -n "$rest" ]; do
        c=${rest%"${rest#?}"}
        rest=${rest#?}
        case $c in
        \\)
            c=${rest%"${rest#?}"}
            rest=${rest#?}
            ;;
        \')
            case $rest in
            *\'*) ;;
            *)
                echo "unbalanced quote in $1"
                return 1
                ;;
            esac
            plain=$plain${rest%%\'*}
            rest=${rest#*\'}
            continue
            ;;
        esac
        plain=$plain$c
    done
}

if [ $# -ne 4 ]; then
    echo "copyFile.scpt needs four paths"
    exit 0
fi

copy() {
    unescape "$1" || return 1
    from=$plain
    unescape "$2" || return 1
    to=$plain
    if ! err=$(cp -f -- "$from" "$to" 2>&1); then
        echo "${err:-cannot copy $1}"
        return 1
    fi
}

copy "$1" "$2" && copy "$3" "$4"
exit 0
