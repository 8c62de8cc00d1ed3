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
    // Where the reader is, for the alert that it is out of service.
    virtual QString program() const = 0;
    // The run is ending: the reader ends, and nothing of it stays in the
    // temporary folder.
    virtual void end() = 0;
};

// The toolkit in the XMP reader at a given path.
class XmpToolkitAt final : public XmpToolkit {
public:
    explicit XmpToolkitAt(const QString& program);
    XmpReaderMessages::Answer ask(const Question& question) override;
    QString program() const override { return m_program; }
    void end() override { m_process.end(); }

private:
    QString m_program;
    XmpReaderProcess m_process;
};
