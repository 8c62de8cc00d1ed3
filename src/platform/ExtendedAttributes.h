#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Extended attributes of files under their macOS names ("com.apple.FinderInfo").
// On Linux they live in the user namespace, where copies of macOS files keep
// them ("user.com.apple.FinderInfo").
namespace ExtendedAttributes {

// The attribute's raw bytes; nothing when the file or the attribute is
// missing or the file system keeps no attributes.
std::optional<QByteArray> GetRawAttribute(const QString& path, const QString& name);
// The same, of an open file.
std::optional<QByteArray> GetRawAttribute(int descriptor, const QString& name);

// Writes the attribute; false when the file system refuses.
bool SetRawAttribute(const QString& path, const QString& name, const QByteArray& value);

} // namespace ExtendedAttributes
