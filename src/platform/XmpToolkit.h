#pragma once

#include <QString>

#include <chrono>
#include <memory>

#include "outside/XmpReaderMessages.h"
#include "outside/XmpReaderProcess.h"
#include "platform/Seam.h"

// The XMP toolkit, asked where the program can stop it: in its XMP reader
// (XmpReaderProcess), with a deadline and a memory cap. The program's own
// reader is the executable "xmp-reader" beside the program's executable;
// programs that run outside the bundle (tests, tools) install one at the
// bundle's.
class XmpToolkit : public Seam<XmpToolkit> {
public:
    struct Question {
        int document = -1;      // the open document
        QString suffix;         // its name's ending, which chooses the toolkit's reader
        qint64 startBytes = -1; // >= 0: read only that many bytes from the start
        bool rescan = true;     // see XmpReaderMessages::Question
        XmpReaderProcess::Deadline deadline;
    };

    virtual XmpReaderMessages::Answer ask(const Question& question) = 0;
};

// The toolkit in the XMP reader at a given path.
class XmpToolkitAt final : public XmpToolkit {
public:
    explicit XmpToolkitAt(const QString& program);
    XmpReaderMessages::Answer ask(const Question& question) override;

private:
    XmpReaderProcess m_process;
};
