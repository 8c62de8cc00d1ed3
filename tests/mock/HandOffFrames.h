#pragma once

// The hand-off's messages and private folder in Qt's types, for the tests
// (and the benchmark) that play a later start or look at what an instance
// sent. Header only: the suites that use it link the front door.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "door/HandOffMessage.h"
#include "outside/PrivateFolder.h"

namespace HandOffFrames {

inline std::vector<std::string> toPaths(const QList<QByteArray>& paths) {
    std::vector<std::string> converted;
    for (const QByteArray& path : paths)
        converted.push_back(path.toStdString());
    return converted;
}

inline QList<QByteArray> fromPaths(const std::vector<std::string>& paths) {
    QList<QByteArray> converted;
    for (const std::string& path : paths)
        converted.append(QByteArray::fromStdString(path));
    return converted;
}

inline QByteArray encode(const QList<QByteArray>& paths) {
    return QByteArray::fromStdString(HandOffMessage::encode(toPaths(paths)));
}

// The paths of one whole message, or nothing when it is malformed.
inline std::optional<QList<QByteArray>> decode(const QByteArray& message) {
    const std::optional<std::vector<std::string>> paths =
        HandOffMessage::decode(std::string_view(message.constData(), size_t(message.size())));
    if (!paths)
        return std::nullopt;
    return fromPaths(*paths);
}

// The size of the message at the start of buffer: 0 while more bytes are
// needed, -1 when it cannot be the start of a valid message.
inline qint64 frameLength(const QByteArray& buffer) {
    return HandOffMessage::frameLength(std::string_view(buffer.constData(), size_t(buffer.size())));
}

// The program's private folder in parent, made if needed; empty when it
// cannot be made private.
inline QString privateFolder(const QString& parent) {
    return QFile::decodeName(
        QByteArray::fromStdString(PrivateFolder::in(QFile::encodeName(parent).toStdString())));
}

} // namespace HandOffFrames
