#pragma once

#include <QString>

#include "platform/Seam.h"

// The icons the desktop shows for the program's two document types,
// Illustrator documents and EPS files. On a Mac the program's bundle
// declares them; a Linux desktop finds them in the user's icon theme, by
// the name of each MIME type the desktop gives those files.
class DocumentIcons : public Seam<DocumentIcons> {
public:
    // Makes the desktop show, for this user, the Illustrator document icon
    // (an .icns file) for Illustrator documents and the EPS icon for EPS
    // files. Returns false when nothing could be shown from them. Without a
    // display the default shows nothing and answers true: decoding icons
    // needs the desktop layer.
    virtual bool show(const QString& illustratorIcon, const QString& epsIcon) = 0;

    // Whether the icons shown earlier for this user are gone since, so that
    // they are to be shown again: an uninstall takes them, and the settings
    // that say they were imported stay. Asked at every start, so it looks
    // at little (what show noted, not the icon themes). Without a display
    // the default answers false: it shows nothing that could go.
    virtual bool shownIconsGone() = 0;
};
