#include "shell/instance/CommandLineDocuments.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// The working folder; empty when it cannot be told (it was deleted, or a
// folder on its path no longer lets us in).
QByteArray workingFolder() {
    QByteArray folder(4096, '\0');
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return QByteArray();
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    return folder;
}

} // namespace

namespace CommandLineDocuments {

QList<QByteArray> of(int argc, char** argv) {
    QList<QByteArray> paths;
    std::optional<QByteArray> folder;
    for (int i = 1; i < argc; ++i) {
        QByteArray path(argv[i]);
        if (!path.startsWith('/')) {
            if (!folder)
                folder = workingFolder();
            if (folder->isEmpty()) {
                std::fprintf(stderr, "%s: %s was not opened: the working folder is gone\n",
                             TAVI_APP_NAME, path.toPercentEncoding("/ ").constData());
                continue;
            }
            path = *folder + '/' + path;
        }
        paths.append(path);
    }
    return paths;
}

} // namespace CommandLineDocuments
