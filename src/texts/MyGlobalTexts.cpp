/*
 * Three chooser texts, each passing its key and English text to Texts::lookup, which returns the
 * table's translation for lang (the user's language when empty) or the English text.
 */
#include "texts/MyGlobalTexts.h"

#include "texts/Texts.h"

namespace MyGlobal {

QString kNotDetected(const QString& lang) {
    // The key's part before its first dot, "MyGlobal", is the translation context.
    return Texts::lookup("MyGlobal.kNotDetected",
                         QStringLiteral("-- Not detected due to limiting read size --"), lang);
}

QString kDetectInfo(const QString& lang) {
    return Texts::lookup("MyGlobal.kDetectInfo", QStringLiteral("Detect"), lang);
}

QString kDetect_Info_without_Limiting_Read_Size(const QString& lang) {
    return Texts::lookup("MyGlobal.kDetect_Info_without_Limiting_Read_Size",
                         QStringLiteral("Detect without Time Limit"), lang);
}

} // namespace MyGlobal
