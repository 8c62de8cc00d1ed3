#pragma once

#include <QDialog>

class QLabel;

// The program's About panel: its icon, its name and its version, in the
// user's language, as one small non-modal window sized to its texts. There
// is at most one: TheAboutPanel() gives the open one.
class AboutPanel : public QDialog {
    Q_OBJECT
public:
    explicit AboutPanel(QWidget* parent = nullptr);

    QLabel* IconLabel() const;
    QLabel* NameLabel() const;
    QLabel* VersionLabel() const;

    // "About Tavi Ai" or "Tavi Ai について": the About item's text and the
    // panel's title.
    static QString caption();
    // "Version 3.0.0 (190)", or its Japanese form.
    static QString versionText();
};

// The open About panel, or a new one; shown and brought to the front.
AboutPanel* ShowAboutPanel();
