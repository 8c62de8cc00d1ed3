// The Photoshop scan cuts a build tail off the version text with the shared
// replace-all helper: everything from the first lowercase "x" that has
// something after it.

#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "mock/TestBundles.h"
#include "support/forRegExMBSGeneral.h"

namespace {

class PhotoshopVersionTail : public CatalogueFixture {
protected:
    TestBundles bundles;
    ApplicationsFolder::ScopedOverride useFolder{&bundles.folder()};
};

TEST_F(PhotoshopVersionTail, CutFromTheFirstLowercaseX) {
    const struct {
        const char* version;
        const char* listed;
    } cases[] = {
        {"24.0.0x12", "24.0.0"},
        {"25.0.0x1x2", "25.0.0"},
        {"24.0.0x", "24.0.0x"},
        {"24.0.0X12", "24.0.0X12"},
        {"24.0.0", "24.0.0"},
        {"x1", ""},
        {"", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        resetCatalogue();
        forRegExMBSGeneral::r = QRegularExpression();
        const QString folder = QStringLiteral("Adobe Photoshop %1").arg(++n);
        bundles.addPhotoshop(folder, folder + QStringLiteral(".app"), QString::fromUtf8(c.version));
        PhotoshopApp::getAppALL();
        ASSERT_EQ(PhotoshopApp::AppClassALL.size(), 1);
        EXPECT_EQ(PhotoshopApp::AppClassALL.first()->version, QString::fromUtf8(c.listed));
        // Through the shared helper, which keeps its last expression.
        if (*c.version) {
            EXPECT_TRUE(forRegExMBSGeneral::r.pattern().endsWith(QStringLiteral("x.+")))
                << forRegExMBSGeneral::r.pattern().toStdString();
        }
        QDir(bundles.path() + QLatin1Char('/') + folder).removeRecursively();
    }
}

} // namespace
