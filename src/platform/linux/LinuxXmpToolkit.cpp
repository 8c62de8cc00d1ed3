#include "platform/XmpToolkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/AppHost.h"

XmpToolkitAt::XmpToolkitAt(const QString& program)
    : m_program(program), m_process(QFile::encodeName(program).toStdString()) {}

XmpReaderMessages::Answer XmpToolkitAt::ask(const Question& question) {
    return m_process.ask(question.document, QFile::encodeName(question.suffix).toStdString(),
                         question.startBytes, question.rescan, question.deadline);
}

template <> XmpToolkit& Seam<XmpToolkit>::defaultInstance() {
    // Asked for when a reading first needs the toolkit, once the program
    // knows where it runs from.
    static XmpToolkitAt instance(
        QDir::cleanPath(QFileInfo(AppHost::instance().executablePath()).absolutePath() +
                        QStringLiteral("/xmp-reader")));
    return instance;
}
