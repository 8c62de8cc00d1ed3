// The driver that the end-to-end tests load into the real program (through
// TAVI_AI_AUTOMATION) to run it without a person. It drives a run only when
// TAVI_AI_TEST_AUTOCLOSE is set: every alert is written to the test log and
// answered with its action button, and every modal chooser window is logged
// and cancelled, after TAVI_AI_TEST_AUTOCLOSE milliseconds or, when
// TAVI_AI_TEST_RELEASE names a file, once that file exists. With
// TAVI_AI_TEST_CHOOSE naming a version, the chooser opens its document with
// that version instead, as a person picks its row and presses Open, and logs
// "chose: VERSION" (a version it does not list, or one that may not open the
// document, cancels it). The log is the file named by TAVI_AI_TEST_LOG
// (standard error without it).
//
// The module links Qt alone, none of the program: it reaches the program
// through the driver it hands over, and the chooser through its type name,
// its record and its virtual functions.
//
// Whether or not it drives the run, it gives the program the desktop's look
// that a test asks for, as a person's settings would: the font's size in
// points (TAVI_AI_TEST_FONT_POINTS) and a dark palette (TAVI_AI_TEST_DARK).
// With TAVI_AI_TEST_PLACES set it logs where a few controls are on the
// screen, each time one appears or moves: "place <name> x y width height".
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cstdio>

#include "mock/DarkPalette.h"
#include "platform/Alerts.h"
#include "platform/Automation.h"
#include "windows/chooser/InfoWindow.h"

namespace {

// Lines come from the main thread and from the thread that serves later
// starts: each is written whole, one after the other.
class TestLog {
public:
    TestLog() : m_path(qEnvironmentVariable("TAVI_AI_TEST_LOG")) {}

    void write(const QString& line) {
        const QByteArray bytes = line.toUtf8() + '\n';
        const QMutexLocker lock(&m_mutex);
        if (m_path.isEmpty()) {
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
            return;
        }
        QFile file(m_path);
        if (file.open(QIODevice::Append))
            file.write(bytes);
    }

private:
    const QString m_path;
    QMutex m_mutex;
};

class LoggingAlerts final : public Alerts {
public:
    explicit LoggingAlerts(TestLog& log) : m_log(log) {}

    void messageBox(const QString& text) override {
        m_log.write(QStringLiteral("message: ") + text);
    }
    DialogButton showDialog(const MessageDialogSpec& spec) override {
        QString line =
            QStringLiteral("alert: ") + spec.message + QStringLiteral(" | ") + spec.explanation;
        line.replace(QChar(13), QLatin1Char(' '));
        m_log.write(line);
        return DialogButton::Action;
    }

private:
    TestLog& m_log;
};

// Watches for modal chooser windows and cancels them when the test allows.
class ChooserCloser final : public QObject {
public:
    explicit ChooserCloser(TestLog& log) : m_log(log) {
        m_delayMs = qEnvironmentVariableIntValue("TAVI_AI_TEST_AUTOCLOSE");
        m_release = qEnvironmentVariable("TAVI_AI_TEST_RELEASE");
        m_choice = qEnvironmentVariable("TAVI_AI_TEST_CHOOSE");
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { poll(); });
        timer->start(25);
    }

private:
    static bool isChooser(const QWidget* widget) {
        return widget && widget->inherits("InfoWindow");
    }

    void poll() {
        QWidget* window = QApplication::activeModalWidget();
        if (!isChooser(window)) {
            window = nullptr;
            const auto widgets = QApplication::topLevelWidgets();
            for (QWidget* widget : widgets) {
                if (isChooser(widget) && widget->isVisible() && widget->isModal())
                    window = widget;
            }
        }
        if (!window)
            return;
        if (window != m_seen) {
            m_seen = window;
            m_shown.start();
            const FileClassPtr fc = static_cast<InfoWindow*>(window)->theFileClass;
            m_log.write(QStringLiteral("chooser: %1 mode=%2")
                            .arg(fc ? fc->File.fileName() : QString())
                            .arg(fc ? fc->InfoWindowMode : -1));
        }
        const bool released =
            m_release.isEmpty() ? m_shown.elapsed() >= m_delayMs : QFileInfo::exists(m_release);
        if (!released)
            return;
        m_seen = nullptr;
        if (!m_choice.isEmpty() && choose(window))
            return;
        static_cast<QDialog*>(window)->reject();
    }

    // Selects the row of the chosen version and presses Open; false when
    // Open cannot be pressed for it.
    bool choose(QWidget* window) {
        auto* list = window->findChild<QTableWidget*>(QStringLiteral("Listbox1"));
        auto* open = window->findChild<QPushButton*>(QStringLiteral("OpenButton"));
        if (!list || !open)
            return false;
        for (int row = 0; row < list->rowCount(); ++row) {
            const QTableWidgetItem* version = list->item(row, 1);
            if (!version || version->text() != m_choice)
                continue;
            list->selectRow(row);
            if (!open->isEnabled())
                return false;
            m_log.write(QStringLiteral("chose: ") + m_choice);
            open->click();
            return true;
        }
        return false;
    }

    TestLog& m_log;
    int m_delayMs = 0;
    QString m_release;
    QString m_choice;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_shown;
};

// Logs the places on the screen of the controls a desktop test looks for:
// the chooser's document icon and badge, its "more info" button and its
// menu bar, the details sheet's Close and Detect buttons, and the chooser's
// list, buttons and options ("place <name> x y width height"; a control
// that goes from sight is logged at 0 0 0 0). Besides: how many whole rows
// the chooser's list shows ("rows Listbox1 <rows> <row height>"), whether
// its Quit button takes a click ("enabled QuitButton 1" or 0) and its first
// option is ticked ("checked CheckBox1 1" or 0), and the control that has
// the keyboard ("focus <name>").
class PlaceLog final : public QObject {
public:
    explicit PlaceLog(TestLog& log) : m_log(log) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { poll(); });
        timer->start(25);
    }

private:
    void poll() {
        static const char* const anywhere[] = {"Canvas1",     "Canvas2",     "MoreButton",
                                               "MainMenuBar", "PushButton1", "DetectButton"};
        static const char* const chooserOnly[] = {"Listbox1",   "OpenButton", "CancelButton",
                                                  "QuitButton", "Separator1", "CheckBox1",
                                                  "CheckBox2",  "CheckBox3",  "IgnoreButton"};
        QHash<QString, QRect> seen;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (!window->isVisible())
                continue;
            const auto look = [&](const char* name) {
                const QWidget* control = window->findChild<QWidget*>(QLatin1String(name));
                if (control && control->isVisible())
                    seen.insert(QLatin1String(name),
                                QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
            };
            for (const char* name : anywhere)
                look(name);
            if (!window->inherits("InfoWindow"))
                continue;
            for (const char* name : chooserOnly)
                look(name);
            if (const auto* quit =
                    window->findChild<QAbstractButton*>(QStringLiteral("QuitButton")))
                note(QStringLiteral("enabled QuitButton"),
                     quit->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
            if (const auto* box = window->findChild<QAbstractButton*>(QStringLiteral("CheckBox1")))
                note(QStringLiteral("checked CheckBox1"),
                     box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            if (const auto* list = window->findChild<QTableView*>(QStringLiteral("Listbox1"))) {
                const int height = list->verticalHeader()->defaultSectionSize();
                note(QStringLiteral("rows Listbox1"),
                     QStringLiteral("%1 %2").arg(list->viewport()->height() / height).arg(height));
            }
        }
        for (const char* name : anywhere)
            notePlace(QLatin1String(name), seen.value(QLatin1String(name)));
        for (const char* name : chooserOnly)
            notePlace(QLatin1String(name), seen.value(QLatin1String(name)));
        const QWidget* focus = QApplication::focusWidget();
        note(QStringLiteral("focus"), focus ? (focus->objectName().isEmpty()
                                                   ? QLatin1String(focus->metaObject()->className())
                                                   : focus->objectName())
                                            : QStringLiteral("none"));
    }

    void notePlace(const QString& name, const QRect& place) {
        note(QStringLiteral("place ") + name, QStringLiteral("%1 %2 %3 %4")
                                                  .arg(place.x())
                                                  .arg(place.y())
                                                  .arg(place.width())
                                                  .arg(place.height()));
    }

    // Writes "<what> <value>" when the value differs from the last one
    // written (a control never seen is not written as gone).
    void note(const QString& what, const QString& value) {
        const auto last = m_last.constFind(what);
        if (last == m_last.constEnd() ? value == QLatin1String("0 0 0 0") : *last == value)
            return;
        m_last.insert(what, value);
        m_log.write(what + QLatin1Char(' ') + value);
    }

    TestLog& m_log;
    QHash<QString, QString> m_last;
};

// The desktop's look that the test asks for.
void applyLook() {
    if (const int points = qEnvironmentVariableIntValue("TAVI_AI_TEST_FONT_POINTS"); points > 0) {
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    if (qEnvironmentVariableIsSet("TAVI_AI_TEST_DARK"))
        QApplication::setPalette(darkPalette());
}

class TestDriver final : public Automation {
public:
    TestDriver() : m_alerts(m_log) {
        auto* closer = new ChooserCloser(m_log); // lives as long as the process
        // Told once the program has put the driver in place, so that a
        // test that waits for it sees every later moment noted.
        QTimer::singleShot(0, closer, [this] { m_log.write(QStringLiteral("started")); });
    }

    Alerts* alerts() override { return &m_alerts; }
    void note(const QString& line) override { m_log.write(line); }

private:
    TestLog m_log;
    LoggingAlerts m_alerts;
};

} // namespace

extern "C" __attribute__((visibility("default"))) Automation* taviAutomation() {
    applyLook();
    if (qEnvironmentVariableIsSet("TAVI_AI_TEST_PLACES")) {
        static TestLog placesLog;
        new PlaceLog(placesLog); // lives as long as the process
    }
    if (!qEnvironmentVariableIsSet("TAVI_AI_TEST_AUTOCLOSE"))
        return nullptr;
    static TestDriver driver;
    return &driver;
}
