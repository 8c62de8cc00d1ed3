#include "catalogue/ShellPath.h"

namespace {

// Characters that mean nothing to a POSIX shell anywhere in a word. "-" is
// safe after the first character; "~", "#" and "=" are not, as they change
// meaning at the start of a word or of an assignment.
bool isPlain(QChar c, bool first) {
    const char16_t u = c.unicode();
    if (u >= 0x80)
        return true; // no shell gives any meaning to non-ASCII characters
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '/':
    case '.':
    case '_':
    case '+':
    case ',':
    case ':':
    case '@':
    case '%':
        return true;
    case '-':
        return !first;
    default:
        return false;
    }
}

} // namespace

QString ShellPath(const QString& nativePath) {
    if (nativePath.isEmpty())
        return QStringLiteral("''");
    QString path = nativePath;
    if (path.startsWith(QLatin1Char('-')))
        path.prepend(QStringLiteral("./"));
    QString out;
    out.reserve(path.size() + path.size() / 4 + 2);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('\n')) {
            // Backslash-newline would be a line continuation.
            out += QStringLiteral("'\n'");
        } else {
            if (!isPlain(c, i == 0))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    // Callers join paths with blanks and trim the result: a path that ends
    // in white space gets an empty quoted word after it, so that no trimming
    // can take its last character away.
    if (path.back().isSpace())
        out += QStringLiteral("''");
    return out;
}

QString ShellPath(const QFileInfo& file) {
    return ShellPath(file.filePath().isEmpty() ? QString() : file.absoluteFilePath());
}
