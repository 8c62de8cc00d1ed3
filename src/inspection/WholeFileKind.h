#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

// The content test's answer for a whole file, learnt by an earlier pass of
// the same reading over that file (the toolkit's survey), so that the
// reading goes over a large document once instead of twice. It holds for
// one reading only: the inspection run forgets it when it starts and when it
// ends, and it answers only for the very file it was learnt from, unchanged
// (same device, inode, size and change times).
class WholeFileKind {
public:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long modifiedNs = 0;
        long long changedNs = 0;
        bool operator==(const Identity&) const = default;
    };

    // The identity of an open file; size -1 when it cannot be had.
    static Identity of(int descriptor);

    static void remember(const Identity& file, const QString& kind);
    // The kind learnt for that file, if any.
    static std::optional<QString> recall(const Identity& file);
    static void forget();

private:
    static Identity s_file;
    static QString s_kind;
    static bool s_known;
};
