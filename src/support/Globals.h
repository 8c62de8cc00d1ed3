#pragma once

#include <QFileInfo>
#include <QString>

class QObject;

// Operations the whole program shares: the modal OK alert, quitting,
// copying files and folders, and coming to the front. (The text width lives
// with the widget helpers, support/widgets/TextWidth.h.)
namespace Globals {

// A caution alert with a single "OK" button, modal to parent (a window) or,
// without one, to the whole application. The program comes to the front
// first. Returns when the user has closed it. Details, when given, wait
// behind the alert's "Show Details" button (a tool's own words, say).
void ShowAlertModalOK(const QString& message, const QString& explanation, QObject* parent = nullptr,
                      const QString& details = QString());

// A caution alert whose one button (captioned quitCaption) ends the
// program: it returns once the user has closed it and the application has
// been asked to quit.
void ShowAlertQuit(const QString& message, const QString& explanation,
                   const QString& quitCaption, QObject* parent = nullptr);

// Asks the application to quit with exit code 0; when that request throws,
// asks once more. A failure of the second request reaches the caller.
void AppQuit();

// Copies a file to destination (the file to create, or a folder to copy it
// into), or a folder with everything in it into the folder destination.
// True when everything was copied; nothing is undone after a failure.
bool CopyFileOrFolder(const QFileInfo& source, const QFileInfo& destination);

// Makes the program the front-most application.
void SetFrontMyself();

} // namespace Globals
