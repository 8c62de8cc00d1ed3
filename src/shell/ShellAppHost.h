#pragma once

#include <functional>

#include "platform/AppHost.h"

// The application object as the core sees it. Quitting runs the closing
// work once and then ends the process with the exit code at once, from
// wherever it is asked (also from inside a modal window's event loop), so
// that nothing after the request takes effect.
class ShellAppHost final : public AppHost {
public:
    // closing: the application's closing event; beforeExit: last tidying
    // (the single-instance socket).
    ShellAppHost(std::function<void()> closing, std::function<void()> beforeExit);

    QString executableName() override;
    QString executablePath() override;
    QString resourcesFolder() override;
    qint64 nonReleaseVersion() override;
    [[noreturn]] void quit(int exitCode) override;
    void setFrontmost() override;

    // The closing work without ending the process (the event loop ended by
    // other means); runs at most once, like quit's.
    void runClosing();

private:
    std::function<void()> m_closing;
    std::function<void()> m_beforeExit;
    bool m_closed = false;
};
