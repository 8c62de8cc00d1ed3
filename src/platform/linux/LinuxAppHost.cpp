#include "platform/AppHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Serves the core when no shell has installed the application object
// (tools and unit tests): the names come from the running executable.
class ProcessAppHost final : public AppHost {
public:
    QString executableName() override
    {
        return QFileInfo(executablePath()).fileName();
    }
    QString executablePath() override
    {
        return QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    }
    QString resourcesFolder() override
    {
        return QDir::cleanPath(QFileInfo(executablePath()).absolutePath() + QStringLiteral("/../Resources"));
    }
    qint64 nonReleaseVersion() override { return 190; }
    void quit(int exitCode) override
    {
        if (QCoreApplication::instance())
            QCoreApplication::exit(exitCode);
    }
    void setFrontmost() override {}
};

} // namespace

template <>
AppHost& Seam<AppHost>::defaultInstance()
{
    static ProcessAppHost instance;
    return instance;
}
