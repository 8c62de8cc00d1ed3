#include "platform/DocumentIcons.h"

namespace {

// Without a display there is no desktop to show icons; the desktop layer
// installs the one that writes the icon theme's entries.
class NoDocumentIcons final : public DocumentIcons {
public:
    bool show(const QString&, const QString&) override { return true; }
    bool shownIconsGone() override { return false; }
};

} // namespace

template <> DocumentIcons& Seam<DocumentIcons>::defaultInstance() {
    static NoDocumentIcons instance;
    return instance;
}
