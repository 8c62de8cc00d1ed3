/*
 * Supplies a fixed list of file names for tests that pass names to a shell or to tools. The
 * entries mix blanks, tabs, quotes, backslashes, variable and command expansion, command
 * separators, glob characters, a leading dash, redirections, non-Latin letters and control
 * characters. plain.ai carries none of these.
 */
#pragma once

#include <QStringList>

// File names that a shell would happily take apart, run or expand.
inline QStringList hostileNames() {
    // The PWNED names would create a file of that name if a shell ran the embedded command. The
    // final entries end in a newline, backslash, blank, tab, carriage return or no-break space,
    // which trimming or line-based reading would lose.
    return {
        QStringLiteral("plain.ai"),
        QStringLiteral("My Poster (final).ai"),
        QStringLiteral("two  blanks\tand tab.ai"),
        QStringLiteral("it's \"quoted\".ai"),
        QStringLiteral("back\\slash\\.ai"),
        QStringLiteral("$HOME and ${PATH}.ai"),
        QStringLiteral("$(touch PWNED1).ai"),
        QStringLiteral("`touch PWNED2`.ai"),
        QStringLiteral("semi;touch PWNED3.ai"),
        QStringLiteral("and&&touch PWNED4&.ai"),
        QStringLiteral("pipe|touch PWNED5.ai"),
        QStringLiteral("star*.ai"),
        QStringLiteral("question?.ai"),
        QStringLiteral("[brackets] {a,b}.ai"),
        QStringLiteral("-leading-dash.ai"),
        QStringLiteral("~tilde #hash = !bang.ai"),
        QStringLiteral("<redirect >out.ai"),
        QStringLiteral("日本語のファイル名 ünïcödé.ai"),
        QStringLiteral("new\nline.ai"),
        QStringLiteral("trailing newline\n"),
        QStringLiteral("backslash at end\\"),
        QStringLiteral("'"),
        QStringLiteral("'\n'"),
        QStringLiteral("%percent^caret.ai"),
        QStringLiteral("trailing blank "),
        QStringLiteral("trailing tab\t"),
        QStringLiteral("trailing cr\r"),
        QStringLiteral("trailing nbsp\u00A0"),
    };
}
