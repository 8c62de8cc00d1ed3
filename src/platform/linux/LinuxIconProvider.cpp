#include "platform/IconProvider.h"

namespace {

// Without a display there are no pictures; the desktop layer installs the
// provider that draws the system's icons.
class NoIcons final : public IconProvider {
public:
    PicturePtr fileIcon(const QString&, int) override { return nullptr; }
    PicturePtr cautionIcon(int) override { return nullptr; }
    PicturePtr stopIcon(int) override { return nullptr; }
};

} // namespace

template <>
IconProvider& Seam<IconProvider>::defaultInstance()
{
    static NoIcons instance;
    return instance;
}
