#pragma once

#include "platform/DocumentIcons.h"

#include <QList>
#include <QStringList>

// The document icons as entries of the user's own icon themes
// ($XDG_DATA_HOME/icons/<theme>/<folder>/<type>.png), one for each MIME type
// the desktop may give the two kinds of documents, drawn from the .icns
// files at the sizes of the theme's MIME type folders. Desktops look an
// icon up theme by theme, taking the first theme's generic document icon
// before a later theme's own one; so the entries go into the user's
// current theme as well as into hicolor, the theme every desktop falls
// back to.
class QtDocumentIcons final : public DocumentIcons {
public:
    bool show(const QString& illustratorIcon, const QString& epsIcon) override;

    // The icon names the entries are written under (a MIME type with its
    // "/" as "-"): the Illustrator type, then the EPS types.
    static QStringList illustratorIconNames();
    static QStringList epsIconNames();

    // A folder of a theme for MIME type icons of one size, relative to an
    // icons folder ("hicolor/48x48/mimetypes").
    struct Folder {
        QString path;
        int size = 0;
    };
    // The themes written to: hicolor, then the user's current theme.
    static QStringList themes();
    // The MIME type folders of a theme, as its index.theme (found in the
    // data folders) lists them; hicolor's usual ones when it has none.
    static QList<Folder> folders(const QString& theme);
};
