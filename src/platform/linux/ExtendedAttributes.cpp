/*
 * Reads and writes raw extended attributes on Linux, by path or by open descriptor. Each name
 * passes through systemName, which puts it in the user namespace unless it already names one, and
 * both read forms share readAttribute's loop of asking the size, then reading.
 */
#include "platform/ExtendedAttributes.h"

#include <QFile>

#include <cerrno>
#include <sys/xattr.h>

namespace ExtendedAttributes {

namespace {

// For example "com.example.tag" becomes "user.com.example.tag", while "security.selinux" stays as
// given.
QByteArray systemName(const QString& name) {
    // Names that already carry a Linux namespace are taken as they are.
    static const char* const namespaces[] = {"user.", "trusted.", "security.", "system."};
    const QByteArray utf8 = name.toUtf8();
    for (const char* prefix : namespaces) {
        if (utf8.startsWith(prefix))
            return utf8;
    }
    return QByteArrayLiteral("user.") + utf8;
}

// get(attribute, buffer, size) is getxattr on a path or a descriptor.
template <typename Get>
std::optional<QByteArray> readAttribute(const QByteArray& attribute, const Get& get) {
    // The attribute may change between asking its size and reading it.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // A null buffer with size 0 asks only for the value's length; a negative answer (no such
        // attribute, no support, no access) ends the read.
        const ssize_t size = get(attribute.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(static_cast<qsizetype>(size), Qt::Uninitialized);
        if (size == 0)
            return value;
        const ssize_t read = get(attribute.constData(), value.data(), value.size());
        if (read >= 0) {
            // The value may have shrunk since its size was asked, so only the bytes actually read
            // are kept.
            value.truncate(static_cast<qsizetype>(read));
            return value;
        }
        // Only ERANGE, a value grown past the buffer, starts another round; four such rounds end
        // in nullopt.
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> GetRawAttribute(const QString& path, const QString& name) {
    if (path.isEmpty() || name.isEmpty())
        return std::nullopt;
    const QByteArray file = QFile::encodeName(path);
    return readAttribute(systemName(name), [&](const char* attribute, void* value, size_t size) {
        return ::getxattr(file.constData(), attribute, value, size);
    });
}

std::optional<QByteArray> GetRawAttribute(int descriptor, const QString& name) {
    if (descriptor < 0 || name.isEmpty())
        return std::nullopt;
    return readAttribute(systemName(name), [&](const char* attribute, void* value, size_t size) {
        return ::fgetxattr(descriptor, attribute, value, size);
    });
}

bool SetRawAttribute(const QString& path, const QString& name, const QByteArray& value) {
    if (path.isEmpty() || name.isEmpty())
        return false;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray attribute = systemName(name);
    // Flags 0 create the attribute or replace its existing value.
    return ::setxattr(file.constData(), attribute.constData(), value.constData(),
                      static_cast<size_t>(value.size()), 0) == 0;
}

} // namespace ExtendedAttributes
