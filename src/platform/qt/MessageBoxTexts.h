#pragma once

#include <QTranslator>

// The texts that the message box writes itself, on the button that shows and
// hides an alert's details, taken from the program's own text table so that
// they are in the language of the rest of the alert. Every other text is left
// to the toolkit.
class MessageBoxTexts final : public QTranslator {
public:
    // Puts the texts in force for the whole program; once is enough, as
    // they are looked up anew at every use.
    static void install();

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
};
