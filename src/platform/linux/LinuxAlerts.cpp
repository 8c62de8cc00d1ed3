#include "platform/Alerts.h"

#include <cstdio>

namespace {

// Without a display there is nobody to answer: the text goes to standard
// error and the dialog answers with its action button.
class ConsoleAlerts final : public Alerts {
public:
    void messageBox(const QString& text) override
    {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    DialogButton showDialog(const MessageDialogSpec& spec) override
    {
        std::fprintf(stderr, "%s\n%s\n", spec.message.toLocal8Bit().constData(),
                     spec.explanation.toLocal8Bit().constData());
        return DialogButton::Action;
    }
};

} // namespace

template <>
Alerts& Seam<Alerts>::defaultInstance()
{
    static ConsoleAlerts instance;
    return instance;
}
