/*
 * One remembered identity and kind held in process-wide statics, shared by every thread. Remember
 * replaces any earlier entry, recall answers only for an Identity equal in every field, and forget
 * clears it.
 */
#include "inspection/WholeFileKind.h"

#include <sys/stat.h>

WholeFileKind::Identity WholeFileKind::s_file;
QString WholeFileKind::s_kind;
bool WholeFileKind::s_known = false;

WholeFileKind::Identity WholeFileKind::of(int descriptor) {
    struct stat st{};
    if (::fstat(descriptor, &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}

void WholeFileKind::remember(const Identity& file, const QString& kind) {
    // Size -1 marks a failed fstat: never stored, never matched in recall.
    if (file.size < 0)
        return;
    s_file = file;
    s_kind = kind;
    s_known = true;
}

std::optional<QString> WholeFileKind::recall(const Identity& file) {
    if (!s_known || file.size < 0 || !(file == s_file))
        return std::nullopt;
    return s_kind;
}

void WholeFileKind::forget() {
    s_known = false;
    s_kind.clear();
}
