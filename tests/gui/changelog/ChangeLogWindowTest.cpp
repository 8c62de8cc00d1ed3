// The change-log window: its address, its single instance, its frame, and
// a page loaded from a small local web server that stands in for the
// maker's site.
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"

#include "shell/MainMenuBar.h"
#include "texts/Texts.h"
#include "windows/changelog/ChangeLogWindow.h"

namespace {

const QString kPath = QStringLiteral("/nubo-tavi-ai/change-log-ja.html");
const QRegularExpression
    kUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));

// Serves one small page for every request and remembers the request lines.
class TinySite : public QObject {
public:
    TinySite() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_buffer[socket] += socket->readAll();
                    if (!m_buffer[socket].contains("\r\n\r\n"))
                        return;
                    requests.append(QString::fromLatin1(
                        m_buffer[socket].left(m_buffer[socket].indexOf("\r\n"))));
                    const QByteArray body =
                        "<html><head><title>Tavi Ai change log</title></head>"
                        "<body><h1>3.0.0</h1><p>First release.</p></body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; "
                                  "charset=utf-8\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QUrl root() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }
    bool listening() const { return m_server.isListening(); }

    QStringList requests;

private:
    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};

class ChangeLogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.listening());
        ChangeLogWindow::setSiteForTesting(site.root());
    }
    void TearDown() override {
        // Collected first: deleting a window also deletes the pop-ups it owns.
        QList<ChangeLogWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ChangeLogWindow*>(widget))
                windows.append(window);
        }
        qDeleteAll(windows);
        ChangeLogWindow::setSiteForTesting(QUrl());
        Texts::removeTranslator();
    }

    static QString queryOf(ChangeLogWindow* window) {
        return window->HTMLViewer1()->page()->requestedUrl().query();
    }

    TinySite site;
};

TEST_F(ChangeLogWindowTest, AddressIsTheMakersPageWithAFreshUuid) {
    ChangeLogWindow::setSiteForTesting(QUrl());
    const QString uuid = ChangeLogWindow::GetUUID();
    EXPECT_TRUE(kUuid.match(uuid).hasMatch()) << uuid.toStdString();
    EXPECT_NE(ChangeLogWindow::GetUUID(), uuid);
    const QUrl address = ChangeLogWindow::PageAddress(uuid);
    EXPECT_EQ(address.toString(),
              QStringLiteral("https://" TAVI_CHANGELOG_HOST "/nubo-tavi-ai/change-log-ja.html?") +
                  uuid);
}

TEST_F(ChangeLogWindowTest, LoadsThePageFromTheSite) {
    ChangeLogWindow* window = TheChangeLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    QSignalSpy loaded(window->HTMLViewer1(), &QWebEngineView::loadFinished);
    const QUrl requested = window->HTMLViewer1()->page()->requestedUrl();
    EXPECT_EQ(requested.path(), kPath);
    EXPECT_TRUE(kUuid.match(requested.query()).hasMatch()) << requested.toString().toStdString();

    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    EXPECT_TRUE(loaded.first().first().toBool());
    // The page itself, asked for once (the engine may ask for a site icon as well).
    ASSERT_FALSE(site.requests.isEmpty());
    EXPECT_EQ(site.requests.first(), QStringLiteral("GET ") + kPath + QLatin1Char('?') +
                                         requested.query() + QStringLiteral(" HTTP/1.1"));
    EXPECT_EQ(site.requests.filter(kPath).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(window->HTMLViewer1()->title(), QStringLiteral("Tavi Ai change log"),
                              10000);
}

TEST_F(ChangeLogWindowTest, EditCommandsActOnThePage) {
    ChangeLogWindow* window = TheChangeLogWindow();
    QWebEngineView* viewer = window->HTMLViewer1();
    QSignalSpy loaded(viewer, &QWebEngineView::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // The menu's commands arrive as these slots, by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(viewer, "selectAll"));
    QTRY_VERIFY_WITH_TIMEOUT(viewer->hasSelection(), 10000);
    ASSERT_TRUE(QMetaObject::invokeMethod(viewer, "copy"));
    QTRY_VERIFY_WITH_TIMEOUT(
        QGuiApplication::clipboard()->text().contains(QStringLiteral("First release.")), 10000);
    for (const char* slot : {"cut", "paste", "del"})
        EXPECT_GE(viewer->metaObject()->indexOfSlot(QByteArray(slot) + "()"), 0) << slot;
}

TEST_F(ChangeLogWindowTest, ThereIsAtMostOneAndANewOneAsksWithANewUuid) {
    ChangeLogWindow* first = TheChangeLogWindow();
    const QString query = queryOf(first);
    first->Show();
    EXPECT_EQ(TheChangeLogWindow(), first);
    EXPECT_EQ(queryOf(first), query) << "the open window keeps its address";

    QPointer<ChangeLogWindow> watch(first);
    EXPECT_TRUE(first->close());
    ChangeLogWindow* second = TheChangeLogWindow();
    EXPECT_NE(second, watch.data());
    EXPECT_NE(queryOf(second), query);
    EXPECT_TRUE(kUuid.match(queryOf(second)).hasMatch());
    QTRY_VERIFY(watch.isNull());
}

TEST_F(ChangeLogWindowTest, FrameAndViewerFillingTheWindow) {
    ChangeLogWindow* window = TheChangeLogWindow();
    // The sizes are those of the area below the window's menu bar.
    const QSize bar(0, MainMenuBar::barHeight(window));
    EXPECT_EQ(window->size(), QSize(600, 400) + bar);
    EXPECT_EQ(window->minimumSize(), QSize(64, 64) + bar);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Change Log"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QWebEngineView* viewer = window->HTMLViewer1();
    EXPECT_EQ(viewer->geometry(), QRect(0, 0, 600, 400));
    EXPECT_EQ(viewer->mapTo(window, QPoint(0, 0)), QPoint(0, bar.height()));
    for (const QSize size : {QSize(64, 64), QSize(900, 700)}) {
        window->resize(size + bar);
        QTRY_COMPARE(viewer->geometry(), QRect(QPoint(0, 0), size));
    }
    EXPECT_TRUE(viewer->focusPolicy() & Qt::TabFocus);
}

TEST_F(ChangeLogWindowTest, TheAddressIsTheSameInJapanese) {
    ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    ChangeLogWindow* window = TheChangeLogWindow();
    EXPECT_EQ(window->HTMLViewer1()->page()->requestedUrl().path(), kPath);
    EXPECT_NE(window->windowTitle(), QStringLiteral("Change Log"));
}

} // namespace
