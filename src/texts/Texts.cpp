#include "texts/Texts.h"

#include <QHash>
#include <QTranslator>

#include <cstring>

#include <memory>

namespace Texts {

namespace {

const QString kFolder = QStringLiteral(":/translations");
const QString kBaseName = QStringLiteral("tavi");

// The table of the user's language; null while the English texts are in force.
std::unique_ptr<QTranslator>& current() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Tables asked for by language code; a language without a table is kept as
// null so that its absence is found once.
const QTranslator* tableFor(const QString& lang) {
    static QHash<QString, std::shared_ptr<QTranslator>> tables;
    const QString code = lang.toLower();
    auto it = tables.find(code);
    if (it == tables.end()) {
        auto translator = std::make_shared<QTranslator>();
        if (!translator->load(kBaseName + QLatin1Char('_') + code, kFolder))
            translator.reset();
        it = tables.insert(code, translator);
    }
    return it->get();
}

} // namespace

QString lookup(const char* key, const QString& english, const QString& lang) {
    const QTranslator* table = lang.isEmpty() ? current().get() : tableFor(lang);
    if (!table)
        return english;
    const char* dot = std::strchr(key, '.');
    const QByteArray context = dot ? QByteArray(key, dot - key) : QByteArray();
    const QString text = table->translate(context.constData(), key);
    return text.isEmpty() ? english : text;
}

bool installTranslator(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, kBaseName, QStringLiteral("_"), kFolder)) {
        current().reset();
        return false;
    }
    current() = std::move(translator);
    return true;
}

void removeTranslator() {
    current().reset();
}

} // namespace Texts
