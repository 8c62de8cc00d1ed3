#include "windows/changelog/ChangeLogWindow.h"

#include <QCloseEvent>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "shell/MainMenuBar.h"
#include "support/widgets/WindowEx.h"
#include "texts/LocalizedMenu.h"
#include "windows/changelog/ChangeLogViewer.h"

namespace {

QUrl& siteOverride() {
    static QUrl site;
    return site;
}

const QString kViewerName = QStringLiteral("HTMLViewer1");

} // namespace

ChangeLogWindow::ChangeLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    Layout();
    CreateControls();
    Event_Opening();
    show();
}

ChangeLogWindow::~ChangeLogWindow() = default;

void ChangeLogWindow::Layout() {
    // Closing discards the window; TheChangeLogWindow() then makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LocalizedMenu::Change_Log());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    m_content = TheMainMenuBar().installOn(this);
    const int bar = MainMenuBar::barHeight(this);
    resize(kWidth, kHeight + bar);
    setMinimumSize(64, 64 + bar);
    setMaximumSize(32000, 32000);
}

void ChangeLogWindow::CreateControls() {
    _CreateControls0();
}

void ChangeLogWindow::_CreateControls0() {
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* viewer = new ChangeLogViewer(m_content);
    viewer->setObjectName(kViewerName);
    viewer->setGeometry(0, 0, kWidth, kHeight);
    viewer->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(viewer);
    // The Edit menu reaches the page through the viewer's slots while the
    // viewer has the focus; the engine handles the keyboard shortcuts itself.
}

void ChangeLogWindow::Event_Opening() {
    WindowEx::AdjustWindow(this);
    HTMLViewer1()->page()->runJavaScript(QStringLiteral(
        "document.addEventListener(\"contextmenu\", function(e){ e.preventDefault(); }, false);"));
    HTMLViewer1()->load(PageAddress(GetUUID()));
    WindowEx::AdjustWindow(this);
}

void ChangeLogWindow::Show() {
    show();
    raise();
    activateWindow();
}

QWebEngineView* ChangeLogWindow::HTMLViewer1() const {
    return findChild<QWebEngineView*>(kViewerName);
}

QString ChangeLogWindow::GetUUID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QUrl ChangeLogWindow::PageAddress(const QString& query) {
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(QStringLiteral(TAVI_CHANGELOG_HOST));
    const QUrl& site = siteOverride();
    if (!site.isEmpty()) {
        address.setScheme(site.scheme());
        address.setHost(site.host());
        address.setPort(site.port());
    }
    address.setPath(QStringLiteral("/nubo-tavi-ai/change-log-ja.html"));
    address.setQuery(query);
    return address;
}

void ChangeLogWindow::setSiteForTesting(const QUrl& siteForTests) {
    siteOverride() = siteForTests;
}

void ChangeLogWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted())
        m_closed = true;
}

ChangeLogWindow* TheChangeLogWindow() {
    // A weak reference: a closed window is deleted and never handed out
    // again, even before its deferred deletion has run.
    static QPointer<ChangeLogWindow> current;
    if (!current || current->m_closed)
        current = new ChangeLogWindow();
    return current;
}
