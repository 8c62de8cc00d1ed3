#pragma once

#include <QString>

#include <cstdint>

#include "outside/OutsideFile.h"

// The document that one reading has open. A reading opens its document once;
// while this object lives, every FileChunks of the same path on this thread
// reads through its descriptor (each at offsets of its own) instead of
// opening the file again, and the Finder info comes from it. Where the
// opening fails nothing is shared: each reader then opens the path itself
// and reports what it finds, as without this object.
class OpenDocument {
public:
    // seen: what the system told of path just before without following a
    // link, when it was a regular file (nothing is asked again before the
    // opening); null to open path the way every outside file is opened.
    OpenDocument(const QString& path, const struct stat* seen);
    ~OpenDocument();
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    int descriptor() const { return m_file.descriptor(); }
    // The file's size when it was opened.
    std::uint64_t size() const { return m_file.size(); }

    // The document open on this thread under exactly this path, if any.
    static const OpenDocument* find(const QString& path);

private:
    QString m_path;
    OutsideFile m_file;
    OpenDocument* m_outer;
    static thread_local OpenDocument* t_innermost;
};
