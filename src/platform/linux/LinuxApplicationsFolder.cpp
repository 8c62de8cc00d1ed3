/*
 * Supplies the default applications folder: the value of TAVI_AI_APPLICATIONS_DIR, or
 * /Applications when that variable is unset or empty.
 */
#include "platform/ApplicationsFolder.h"

namespace {

class EnvironmentApplicationsFolder final : public ApplicationsFolder {
public:
    QString path() override
    {
        const QString dir = qEnvironmentVariable("TAVI_AI_APPLICATIONS_DIR");
        return dir.isEmpty() ? QStringLiteral("/Applications") : dir;
    }
};

} // namespace

template <>
ApplicationsFolder& Seam<ApplicationsFolder>::defaultInstance()
{
    static EnvironmentApplicationsFolder instance;
    return instance;
}
