// Our stand-in for the system's "open" command, for application bundles:
//   open -a BUNDLE [DOCUMENT...]  starts the bundle's executable with the
//                                 documents as its arguments, detached;
//   open BUNDLE                   starts it only when no process runs from
//                                 the bundle.
// An application that is already running receives the second start and
// forwards the documents to itself, as a Linux program does.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>

#include "catalogue/PropertyList.h"
#include "catalogue/RunningBundles.h"

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "open: %s\n", QFile::encodeName(message).constData());
    return 1;
}

int usage() {
    return fail(QStringLiteral("usage: open -a BUNDLE [DOCUMENT...] | open BUNDLE"));
}

// The executable named by the bundle's Info.plist; sets the error text and
// returns empty when there is none.
QString executableOf(const QString& bundle, QString& error) {
    const QFileInfo bundleInfo(bundle);
    if (!bundleInfo.isDir()) {
        error = QStringLiteral("Unable to find application %1").arg(bundle);
        return {};
    }
    const QString plist = bundleInfo.absoluteFilePath() + QStringLiteral("/Contents/Info.plist");
    const QString name = PropertyList::stringValue(PropertyList::readFile(plist),
                                                   QStringLiteral("CFBundleExecutable"));
    // The name comes from the bundle: it must stay inside Contents/MacOS.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        error =
            QStringLiteral("%1 names no executable (CFBundleExecutable in %2)").arg(bundle, plist);
        return {};
    }
    const QFileInfo executable(bundleInfo.absoluteFilePath() + QStringLiteral("/Contents/MacOS/") +
                               name);
    if (!executable.isFile() || !executable.isExecutable()) {
        error = QStringLiteral("The executable %1 of %2 is missing or cannot be run")
                    .arg(executable.filePath(), bundle);
        return {};
    }
    return executable.absoluteFilePath();
}

bool startDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QFile::decodeName(argv[i]));

    QString bundle;
    QStringList documents;
    if (args.size() >= 2 && args.first() == QLatin1String("-a")) {
        bundle = args.at(1);
        // Everything after the bundle is a document, whatever it looks like.
        documents = args.mid(2);
    } else if (args.size() == 1 && !args.first().startsWith(QLatin1Char('-'))) {
        bundle = args.first();
    } else {
        return usage();
    }

    QString error;
    const QString executable = executableOf(bundle, error);
    if (executable.isEmpty())
        return fail(error);
    for (const QString& document : documents) {
        if (!QFileInfo::exists(document))
            return fail(QStringLiteral("The file %1 does not exist.").arg(document));
    }
    // Without documents there is nothing to hand to a running instance.
    if (documents.isEmpty() && RunningBundles::isRunning(QFileInfo(bundle)))
        return 0;
    if (!startDetached(executable, documents))
        return fail(QStringLiteral("Unable to start %1").arg(executable));
    return 0;
}
