// Fuzz target of the readers of a running program's outside bytes: an
// executable's first line as the system takes it, the same bytes as a file
// that the running tests look at (ProgramFile::at), and the same bytes as a
// process's argument block (/proc/PID/cmdline), with the places where a
// script would stand among those arguments.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "outside/ProcessTable.h"
#include "outside/ProgramFile.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool holdsAny(std::string_view text, std::string_view bytes) {
    return text.find_first_of(bytes) != std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static const std::string path =
        QFile::encodeName(dir.filePath(QStringLiteral("app"))).toStdString();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The line: an interpreter's name without blanks, and one argument
    // without line ends that begins with no blank, both from the bytes
    // read.
    const std::optional<ProgramFile::Line> line = ProgramFile::lineOf(bytes);
    check(!line || bytes.substr(0, 2) == "#!");
    if (line) {
        check(!line->interpreter.empty());
        check(!holdsAny(line->interpreter, std::string_view(" \t\n\0", 4)));
        check(line->interpreter.size() < ProgramFile::kLineBytes);
        if (line->argument) {
            const std::string& argument = *line->argument;
            // (It may be empty, or end in a blank before a zero byte, as
            // the system passes it.)
            check(!holdsAny(argument, std::string_view("\n\0", 2)));
            check(argument.empty() || (argument.front() != ' ' && argument.front() != '\t'));
            check(line->interpreter.size() + argument.size() < ProgramFile::kLineBytes);
        }
    }

    // The same bytes as an executable file.
    {
        QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    const std::optional<ProgramFile> program = ProgramFile::at(path);
    check(program.has_value());
    check(program->isScript() == line.has_value());
    check(program->isScript() || program->executableNames() == std::vector<std::string>{"app"});
    for (const std::string& name : program->executableNames())
        check(!name.empty() && name.find('/') == std::string::npos);
    // This process runs the fuzzer, whatever the file says.
    check(!program->isRunBy(::getpid()));

    // The same bytes as an argument block.
    constexpr size_t kCount = 8;
    const std::vector<std::string> arguments = ProcessTable::splitArguments(bytes, kCount);
    check(arguments.size() <= kCount);
    size_t taken = 0;
    for (const std::string& argument : arguments) {
        check(argument.find('\0') == std::string::npos);
        taken += argument.size() + 1;
    }
    check(taken <= bytes.size());
    for (const size_t place : program->scriptPlacesIn(arguments))
        check(place >= 1 && place < arguments.size());
    return 0;
}
