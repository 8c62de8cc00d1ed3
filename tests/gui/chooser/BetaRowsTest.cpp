// Beta and Prerelease versions are recognised by their folder's name in any
// letter case: their rows never open the document, are never preselected,
// and Open queues nothing for them.

#include "ChooserFixture.h"

namespace {

class BetaRows : public ChooserFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(BetaRows, AreNeverOpenableNorSelected) {
    const QString folder = QString::fromUtf8(GetParam());
    addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    auto beta = addIllustrator(folder, QStringLiteral("29.0.0"));
    // Every rule would open the row were it a release.
    Preferences::pAllowOpeningInHigherVersion = true;
    Preferences::pAllowedToOpenInLowerVersion = true;
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("29.0.0")));

    ASSERT_EQ(column(0), QStringList({QStringLiteral("Adobe Illustrator 2024"), folder}));
    EXPECT_EQ(openableRows(), QList<bool>({false, false}));
    EXPECT_EQ(list().selectedRowIndex(), -1);
    EXPECT_FALSE(w.OpenButton()->isEnabled());

    w.OpenButton_Pressed();
    EXPECT_TRUE(beta->OpenFilePaths.isEmpty());
    EXPECT_EQ(closed, 1);

    // Chosen by hand, the row still does not open.
    open(document(QStringLiteral("a.ai"), QStringLiteral("29.0.0")));
    list().setSelectedRowIndex(1);
    EXPECT_FALSE(window->OpenButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    FolderNames, BetaRows,
    ::testing::Values("Adobe Illustrator (Beta)", "Adobe Illustrator 2025 beta",
                      "Adobe Illustrator 2025 BETA", "Adobe Illustrator 2025 Prerelease",
                      "Adobe Illustrator 2025 prerelease", "Adobe Illustrator 2025 PRERELEASE"));

} // namespace
