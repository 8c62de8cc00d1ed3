/*
 * Keeps a stack of open documents on each thread: the constructor pushes itself as innermost, the
 * destructor restores the one it covered, and find() walks from innermost outward.
 */
#include "inspection/OpenDocument.h"

#include <QFile>

#include <sys/stat.h>

thread_local OpenDocument* OpenDocument::t_innermost = nullptr;

namespace {

OutsideFile opened(const QString& path, const struct stat* seen) {
    const std::string name = QFile::encodeName(path).toStdString();
    return seen ? OutsideFile(name, *seen) : OutsideFile(name);
}

} // namespace

OpenDocument::OpenDocument(const QString& path, const struct stat* seen)
    : m_path(path), m_file(opened(path, seen)), m_outer(t_innermost) {
    t_innermost = this;
}

OpenDocument::~OpenDocument() {
    t_innermost = m_outer;
}

const OpenDocument* OpenDocument::find(const QString& path) {
    for (const OpenDocument* open = t_innermost; open; open = open->m_outer) {
        // Only an opened document matches, so after a failed opening readers open the path
        // themselves.
        if (open->isOpen() && open->m_path == path)
            return open;
    }
    return nullptr;
}
