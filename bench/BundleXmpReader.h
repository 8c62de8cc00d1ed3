#pragma once

#include "platform/XmpToolkit.h"

// The benchmarks lie outside the bundle: their readings ask the bundle's
// XMP reader, as the program asks the one beside it.
inline const bool kBundleXmpReader = [] {
    static XmpToolkitAt reader(QStringLiteral(TAVI_BUNDLE_DIR "/Contents/MacOS/xmp-reader"));
    XmpToolkit::install(&reader);
    return true;
}();
