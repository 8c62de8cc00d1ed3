#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineView;

// The change log: the maker's web page in a window of its own, without
// navigation, status line or error display. At most one exists: get it from
// TheChangeLogWindow().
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

    QWebEngineView* HTMLViewer1() const;

    // A new random UUID, upper case, without braces (36 characters).
    static QString GetUUID();

    // The change-log page on the maker's web site, with query as its whole
    // query text.
    static QUrl PageAddress(const QString& query);

    // Tests serve the page themselves: the scheme, host and port of
    // siteForTests replace those of the maker's site. An empty URL restores
    // the maker's site.
    static void setSiteForTesting(const QUrl& siteForTests);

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
    bool m_closed = false; // closed and waiting for its deletion
};

// The open change-log window, or a new one that has already requested the
// page. Held weakly: once the window is closed the next call creates a new
// one. Never returns null.
ChangeLogWindow* TheChangeLogWindow();
