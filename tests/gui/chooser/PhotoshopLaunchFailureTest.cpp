// A Photoshop document opens from the chooser at once; a launch that fails
// there is told, as a failed launch of the batch is.

#include "ChooserFixture.h"

namespace {

class PhotoshopLaunchFailureTest : public ChooserFixture {};

TEST_F(PhotoshopLaunchFailureTest, AFailedLaunchNamesTheApplicationAndWhy) {
    addPhotoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"));
    // The shell answers every command with status 1 and an error line; the alert carries that
    // status in its explanation and the error text, without its trailing newline, in its details.
    shell.respond = [](const QString&) {
        return Shell::Result{1, QString(), QStringLiteral("open: cannot open the application\n")};
    };
    InfoWindow& w = open(photoshopDocument(QStringLiteral("p q.psd")));
    list().setSelectedRowIndex(0);
    w.OpenButton_Pressed();
    // Exactly one command runs: a Photoshop document launches straight from the chooser, with no
    // batch step before it.
    ASSERT_EQ(shell.commands.size(), 1);
    ASSERT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(
        alerts.dialogs[0].message,
        QStringLiteral("Adobe Photoshop 2024 (25.0.0) could not be launched with 1 document."));
    EXPECT_EQ(alerts.dialogs[0].explanation,
              QStringLiteral("The launch command ended with status 1."));
    EXPECT_EQ(alerts.dialogs[0].details, QStringLiteral("open: cannot open the application"));
    // The chooser closes even though the launch failed.
    EXPECT_EQ(closed, 1);
}

TEST_F(PhotoshopLaunchFailureTest, ABundleGoneSinceTheListWasMadeIsTold) {
    auto ps = addPhotoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"));
    InfoWindow& w = open(photoshopDocument(QStringLiteral("p.psd")));
    list().setSelectedRowIndex(0);
    const QString bundle = ps->appPackege.absoluteFilePath();
    // The bundle is deleted after the list was built but before Open, so the check happens at
    // launch time; the explanation quotes the absolute path read before the removal.
    ASSERT_TRUE(QDir(bundle).removeRecursively());
    w.OpenButton_Pressed();
    EXPECT_TRUE(shell.commands.isEmpty()) << "nothing runs for a bundle that is gone";
    ASSERT_EQ(alerts.dialogs.size(), 1);
    EXPECT_EQ(alerts.dialogs[0].explanation,
              QStringLiteral("The application is no longer at %1.").arg(bundle));
    EXPECT_EQ(closed, 1);
}

} // namespace
