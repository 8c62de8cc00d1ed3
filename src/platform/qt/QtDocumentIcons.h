#pragma once

#include "platform/DocumentIcons.h"

#include <QList>
#include <QString>
#include <QStringList>

// The Illustrator document icon as entries of the user's own icon themes
// ($XDG_DATA_HOME/icons/<theme>/<folder>/<name>.png), under the icon name
// the desktop's MIME data gives Illustrator documents, drawn from the .icns
// file at the sizes of each theme's MIME type folders.
//
// A toolkit looks an icon up theme by theme and, within a theme, name by
// name: GTK takes the current theme's generic picture ("image-x-generic")
// before a later theme's own one. So the entry goes into every icon theme
// installed, not into hicolor alone: whichever theme the desktop uses finds
// it first.
//
// EPS files get no entry: the desktop types every EPS file alike, whichever
// program made it, so an Illustrator icon there would relabel all of them.
//
// Each entry, and each folder made for one, is listed in the program's own
// data folder (desktop-icons.txt) before it is written: the uninstall
// removes them for the user who runs it.
class QtDocumentIcons final : public DocumentIcons {
public:
    bool show(const QString& illustratorIcon, const QString& epsIcon) override;
    // Gone when the list is missing, or names pictures of which none is
    // there; a list that names none (the import drew nothing) or cannot be
    // read keeps them as they are.
    bool shownIconsGone() override;

    // The icon name of Illustrator documents (application/illustrator), as
    // the MIME data gives it.
    static QString illustratorIconName();

    // A folder of a theme for MIME type icons of one size, relative to an
    // icons folder ("hicolor/48x48/mimetypes").
    struct Folder {
        QString path;
        int size = 0;
    };
    // The themes written to: hicolor, then every other theme installed in
    // the icon folders, by name.
    static QStringList themes();
    // The MIME type folders of a theme, as its index.theme (the first found
    // in the icon folders) lists them; hicolor's usual ones when it has none.
    static QList<Folder> folders(const QString& theme);
};
