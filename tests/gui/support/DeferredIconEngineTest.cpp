// The program's icon is read from its file at its first use, not when it is
// given to the application.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/qt/DeferredIconEngine.h"

namespace {

bool writeSquare(const QString& path, const QColor& colour) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(path, "PNG");
}

TEST(DeferredIconEngine, ReadsItsFileWhenFirstDrawn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_TRUE(writeSquare(path, Qt::red));
    const QIcon icon = DeferredIconEngine::fromFile(path);
    EXPECT_FALSE(icon.isNull());
    // Changed before anything drew it: the drawing shows the file as it is then.
    ASSERT_TRUE(writeSquare(path, Qt::blue));
    const QImage drawn = icon.pixmap(QSize(32, 32), 1.0).toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(32, 32));
    EXPECT_EQ(drawn.pixelColor(16, 16), QColor(Qt::blue));
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    // Read once: later changes no longer matter.
    ASSERT_TRUE(writeSquare(path, Qt::green));
    EXPECT_EQ(icon.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(16, 16), QColor(Qt::blue));
}

TEST(DeferredIconEngine, AMissingOrBrokenFileIsNoIcon) {
    QTemporaryDir dir;
    const QIcon missing = DeferredIconEngine::fromFile(dir.filePath(QStringLiteral("none.png")));
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(missing.pixmap(QSize(16, 16)).isNull());

    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    const QIcon icon = DeferredIconEngine::fromFile(broken);
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull());
    EXPECT_TRUE(icon.isNull()) << "once read, a file that holds no image is no icon";
}

} // namespace
