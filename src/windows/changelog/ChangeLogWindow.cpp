#include "windows/changelog/ChangeLogWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>

#include "platform/AppHost.h"
#include "support/widgets/ModalExemption.h"
#include "support/widgets/WindowEx.h"
#include "support/widgets/WindowMenuBar.h"
#include "texts/Localized.h"
#include "texts/LocalizedMenu.h"
#include "windows/changelog/ChangeLogEngine.h"
#include "windows/changelog/ChangeLogOrigin.h"
#include "windows/changelog/ChangeLogPage.h"
#include "windows/changelog/ChangeLogPageFactory.h"

namespace {

const QString kViewerName = QStringLiteral("HTMLViewer1");

} // namespace

ChangeLogWindow::ChangeLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Help › Change Log is at hand in a chooser window, which is modal: the
    // change log must be readable and closable while it is up.
    ModalExemption::apply(this);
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
    m_content = WindowMenuBar::instance().installOn(this);
    const int bar = WindowMenuBar::barHeight(this);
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
    ChangeLogEngine::Obstacle obstacle = ChangeLogEngine::Obstacle::None;
    QString detail;
    if (ChangeLogPageFactory* pages = ChangeLogEngine::factory(&obstacle, &detail)) {
        m_page = pages->createPage(m_content);
        QWidget* viewer = m_page->widget();
        viewer->setObjectName(kViewerName);
        viewer->setGeometry(0, 0, kWidth, kHeight);
        viewer->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(viewer);
        // The Edit menu reaches the page through the viewer's slots while the
        // viewer has the focus; the engine handles the keyboard shortcuts itself.
        return;
    }
    // Without a viewer the window says why, in place of the page; the
    // opening adds the address to open elsewhere.
    if (obstacle == ChangeLogEngine::Obstacle::RunningAsRoot)
        m_unavailableText = Localized::kChangeLog_RunningAsRoot();
    else
        m_unavailableText = Localized::kChangeLog_NoViewer();
    m_unavailable = new QLabel(m_content);
    m_unavailable->setObjectName(QStringLiteral("PageUnavailable"));
    m_unavailable->setWordWrap(true);
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setMargin(24);
    m_unavailable->setTextFormat(Qt::RichText);
    m_unavailable->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_unavailable->setOpenExternalLinks(true);
    if (!detail.isEmpty())
        m_unavailable->setToolTip(detail);
    layout->addWidget(m_unavailable);
}

void ChangeLogWindow::Event_Opening() {
    WindowEx::AdjustWindow(this);
    const QUrl address = Site().isEmpty() ? BundledChangeLog() : PageAddress(GetUUID());
    if (m_page) {
        m_page->runScript(QStringLiteral(
            "document.addEventListener(\"contextmenu\", function(e){ e.preventDefault(); }, "
            "false);"));
        m_page->load(address);
    } else {
        const QString shown = address.toDisplayString();
        m_unavailable->setText(QStringLiteral("<p>%1</p><p><a href=\"%2\">%3</a></p>")
                                   .arg(m_unavailableText.toHtmlEscaped(),
                                        QString::fromLatin1(address.toEncoded()).toHtmlEscaped(),
                                        shown.toHtmlEscaped()));
    }
    WindowEx::AdjustWindow(this);
}

void ChangeLogWindow::Show() {
    show();
    raise();
    activateWindow();
}

QWidget* ChangeLogWindow::HTMLViewer1() const {
    return m_page ? m_page->widget() : nullptr;
}

ChangeLogPage* ChangeLogWindow::Page() const {
    return m_page;
}

QLabel* ChangeLogWindow::PageUnavailable() const {
    return m_unavailable;
}

QString ChangeLogWindow::GetUUID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QUrl ChangeLogWindow::Site() {
    return ChangeLogOrigin::instance().site();
}

QUrl ChangeLogWindow::PageAddress(const QString& query) {
    const QUrl site = Site();
    QUrl address;
    address.setScheme(site.scheme());
    address.setHost(site.host());
    address.setPort(site.port());
    address.setPath(QStringLiteral("/nubo-tavi-ai/change-log-ja.html"));
    address.setQuery(query);
    return address;
}

QUrl ChangeLogWindow::BundledChangeLog() {
    return QUrl::fromLocalFile(AppHost::instance().resourcesFolder() +
                               QStringLiteral("/change-log.html"));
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
