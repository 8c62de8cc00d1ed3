#pragma once

#include <QLocale>
#include <QString>

// The lookup behind every text constant. The per-language tables are Qt
// translation files compiled into the program (":/translations/tavi_<lang>.qm"),
// keyed by the constant's full name ("Localized.kBooted") within the context
// of its module ("Localized").
namespace Texts {

// The text of key in the language lang (the user's language when lang is
// empty), or english when that language has no table or no entry for key.
// Nothing is cached beyond the loaded tables: each call looks up anew.
QString lookup(const char* key, const QString& english, const QString& lang);

// Chooses the table of the user's language: the first of the locale's UI
// languages that has one. Returns false, and leaves the English texts in
// force, when none has. The shell calls it with QLocale::system() at start;
// tests force a language with it.
bool installTranslator(const QLocale& locale);

// Back to the English texts.
void removeTranslator();

} // namespace Texts
