#pragma once

#include <QString>

#include <vector>

// Which installed Illustrator versions a document may be opened with, and
// which of them is the one it was created with. The chooser window shows
// one row per installed version and follows these answers; they depend on
// texts and settings only, never on the window.
namespace VersionRows {

// One installed version: the name of the folder that holds its bundle and
// its version text, in the catalogue's order.
struct Row {
    QString folder;
    QString version;
};

struct Question {
    // The document's created and compatible version texts.
    QString created;
    QString compatible;
    // The version text of the oldest installed release, empty when none.
    QString oldestRelease;
    // Whether the document's name ends in ".pdf", letter case ignored.
    bool isPdf = false;
    // The two settings that widen the set of openable versions.
    bool allowHigher = false;
    bool allowLower = false;
};

struct Answer {
    // One flag per row: whether the document may be opened with it.
    std::vector<bool> openable;
    // The last row whose first three version fields equal the created
    // version, -1 when none.
    int matchRow = -1;
    // The row to select when the list is shown: the match row, except that
    // a document created by 22.0.0 selects nothing, so that opening it in
    // that release always takes a deliberate choice.
    int selectedRow = -1;
};

Answer decide(const Question& question, const std::vector<Row>& rows);

// The major of a version text: the number at the start of its part before
// the first ".", truncated; 0 when it does not begin with a number.
qint64 majorOf(const QString& version);

// Beta and Prerelease versions are never offered for opening.
bool isPreview(const QString& folder);

} // namespace VersionRows
