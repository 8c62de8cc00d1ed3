/*
 * Holds three file-type descriptions as shared pointers, plus a list of all of them in the order
 * they were declared. _InitFileTypes calls _Initialize, which fills them in, and the accessors
 * return null until that has run. A second call replaces the three pointers but appends three more
 * entries to the list.
 */
#include "shell/FileTypeGroup1.h"

namespace FileTypeGroup1 {

FileTypePtr pAny;
FileTypePtr pai_ai_primary;
FileTypePtr pai_eps;
QList<FileTypePtr> pAllFileTypes;

namespace {

// The attributes are copied into a new shared object. The slot and the list then point to that
// same object.
FileTypePtr declare(FileTypePtr& slot, const FileType& attributes) {
    slot = std::make_shared<FileType>(attributes);
    // The desktop learns of the types from the installed .desktop and
    // shared-mime-info files; the running program keeps its own list.
    pAllFileTypes.append(slot);
    return slot;
}

} // namespace

FileTypePtr Any() {
    return pAny;
}

FileTypePtr ai_ai_primary() {
    return pai_ai_primary;
}

FileTypePtr ai_eps() {
    return pai_eps;
}

// The declaration order fixes the order of pAllFileTypes: Any, then .ai, then .eps.
void _Initialize() {
    declare(pAny, {QStringLiteral("Any"), QString(), QStringLiteral("????"), QStringLiteral("????"),
                   QString(), true, QString(), QStringLiteral("public.data")});
    declare(pai_ai_primary,
            {QStringLiteral("Adobe Illustrator Document"), QStringLiteral(".ai"),
             QStringLiteral("PDF "), QString(), QStringLiteral("application/x-illustrator"), false,
             QStringLiteral("public.image"), QStringLiteral("com.adobe.illustrator.ai-image")});
    declare(pai_eps,
            {QStringLiteral("EPS File"), QStringLiteral(".eps"), QStringLiteral("EPSF"), QString(),
             QStringLiteral("application/postscript"), false, QStringLiteral("public.image"),
             QStringLiteral("com.adobe.encapsulated-postscript")});
}

} // namespace FileTypeGroup1

void _InitFileTypes() {
    FileTypeGroup1::_Initialize();
}
