#pragma once

#include <QUrl>
#include <QWidget>

class ChangeLogPage;
class QLabel;

// The change log: the maker's web page in a window of its own, without
// navigation, status line or error display; the change log shipped in the
// bundle when the build names no site. Where no web viewer can run, a
// message with the address stands in place of the page. At most one window
// exists: get it from TheChangeLogWindow().
class ChangeLogWindow : public QWidget {
    Q_OBJECT
public:
    // The content area's size; a menu bar in the window adds its height.
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    // Builds the window and its page viewer, requests the page and makes
    // the window visible.
    explicit ChangeLogWindow(QWidget* parent = nullptr);
    ~ChangeLogWindow() override;

    // Shows the window non-modally and brings it to the front.
    void Show();

    // The page viewer; null where none could be had (the message shows).
    QWidget* HTMLViewer1() const;
    ChangeLogPage* Page() const;
    // The message shown in place of the page; null while the page shows.
    QLabel* PageUnavailable() const;

    // A new random UUID, upper case, without braces (36 characters).
    static QString GetUUID();

    // The change-log page on the maker's web site, with query as its whole
    // query text.
    static QUrl PageAddress(const QString& query);
    // The maker's site (scheme and host) as the change log's origin has it;
    // empty when the build names no host (TAVI_CHANGELOG_HOST).
    static QUrl Site();
    // The program's own change log in the bundle's resources.
    static QUrl BundledChangeLog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend ChangeLogWindow* TheChangeLogWindow();

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void Event_Opening();

    // The viewer's parent: the window below its menu bar, where it has one.
    QWidget* m_content = nullptr;
    ChangeLogPage* m_page = nullptr;
    QLabel* m_unavailable = nullptr;
    QString m_unavailableText; // why there is no viewer, before the address
    bool m_closed = false;     // closed and waiting for its deletion
};

// The open change-log window, or a new one that has already requested the
// page. Held weakly: once the window is closed the next call creates a new
// one. Never returns null.
ChangeLogWindow* TheChangeLogWindow();
