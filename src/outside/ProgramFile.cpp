#include "outside/ProgramFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "outside/OutsideFile.h"
#include "outside/ProcessTable.h"

namespace {

// How often a process that shows no arguments is looked at again, giving
// way to the others between looks (see isRunBy).
constexpr int kLooksInsideAnExec = 1000;

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The first byte from first to last (both included) that is no blank, or
// null.
const char* nextNonBlank(const char* first, const char* last) {
    for (; first <= last; ++first) {
        if (!blank(*first))
            return first;
    }
    return nullptr;
}

// The first blank or zero byte from first to last (both included), or null.
const char* nextEnd(const char* first, const char* last) {
    for (; first <= last; ++first) {
        if (blank(*first) || *first == '\0')
            return first;
    }
    return nullptr;
}

std::string lastPart(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

// Where a program named without a folder is found on this process's PATH,
// as "env" would look for it (on the PATH it is given, which is most often
// the same); empty when nowhere.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty())
            continue;
        const std::string candidate = std::string(folder) + '/' + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(" \t", start), text.size());
        if (end > start)
            result.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

} // namespace

std::optional<ProgramFile::Line> ProgramFile::lineOf(std::string_view start) {
    // The system's own reading of the line, step by step, on the bytes it
    // reads: the first kLineBytes, zeros after a shorter file.
    char buffer[kLineBytes] = {};
    std::memcpy(buffer, start.data(), std::min(start.size(), kLineBytes));
    if (buffer[0] != '#' || buffer[1] != '!')
        return std::nullopt;
    const char* const bufferEnd = buffer + kLineBytes - 1;
    const char* end = static_cast<const char*>(std::memchr(buffer, '\n', kLineBytes));
    if (!end) {
        // A line longer than the bytes read counts only when the
        // interpreter's name ends within them.
        const char* name = nextNonBlank(buffer + 2, bufferEnd);
        if (!name || !nextEnd(name, bufferEnd))
            return std::nullopt;
        end = bufferEnd;
    }
    while (blank(end[-1]))
        --end;
    const char* name = nextNonBlank(buffer + 2, end);
    if (!name || name == end)
        return std::nullopt;
    const char* separator = nextEnd(name, end);
    if (separator == name)
        return std::nullopt; // a zero byte where the name begins: no name
    const char* argument = separator && *separator != '\0' ? nextNonBlank(separator, end) : nullptr;

    Line line;
    line.interpreter.assign(name, separator ? separator : end);
    if (argument) {
        const std::string_view rest(argument, static_cast<size_t>(end - argument));
        line.argument = std::string(rest.substr(0, rest.find('\0')));
    }
    return line;
}

std::optional<ProgramFile> ProgramFile::at(const std::string& path) {
    OutsideFile file(path);
    struct stat info {};
    if (!file.isOpen() || ::fstat(file.descriptor(), &info) != 0)
        return std::nullopt;
    ProgramFile program;
    program.m_path = path;
    program.m_device = info.st_dev;
    program.m_inode = info.st_ino;
    std::string start;
    const std::optional<Line> line =
        file.readStart(start, kLineBytes) ? lineOf(start) : std::nullopt;
    if (!line) {
        program.m_names.push_back(lastPart(path));
        return program;
    }
    // A script never is a process's executable itself. An interpreter
    // named by a relative path is looked for from the folder of whoever
    // starts the script, which is not known here: such a script is never
    // found running.
    program.m_script = true;
    const std::string interpreter =
        line->interpreter.front() == '/' ? OutsideFile::resolved(line->interpreter) : std::string();
    if (interpreter.empty())
        return program;
    auto addName = [&](std::string name) {
        if (!name.empty() && std::find(program.m_names.begin(), program.m_names.end(), name) ==
                                 program.m_names.end())
            program.m_names.push_back(std::move(name));
    };
    auto addLead = [&](std::vector<std::string> lead) {
        program.m_argumentsLookedAt = std::max(program.m_argumentsLookedAt, lead.size() + 2);
        if (std::find(program.m_leads.begin(), program.m_leads.end(), lead) ==
            program.m_leads.end())
            program.m_leads.push_back(std::move(lead));
    };
    addName(lastPart(interpreter));
    // Any interpreter takes its first argument for its program; the line's
    // argument may come before it.
    addLead({});
    if (line->argument)
        addLead({*line->argument});
    if (lastPart(interpreter) == "env" && line->argument) {
        // "env [-S] [NAME=VALUE...] PROGRAM [WORD...]": the program gets the
        // words, then the script.
        std::vector<std::string> rest = words(*line->argument);
        const auto named = std::find_if(rest.begin(), rest.end(), [](const std::string& word) {
            return word.front() != '-' && word.find('=') == std::string::npos;
        });
        if (named != rest.end()) {
            addName(lastPart(*named));
            const std::string found = OutsideFile::resolved(
                named->find('/') == std::string::npos ? onPath(*named) : *named);
            if (!found.empty())
                addName(lastPart(found));
            addLead(std::vector<std::string>(named + 1, rest.end()));
        }
    }
    return program;
}

bool ProgramFile::mayBeRunAs(std::string_view executable) const {
    const std::string_view name = executable.substr(executable.rfind('/') + 1);
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

std::vector<size_t> ProgramFile::scriptPlacesIn(const std::vector<std::string>& arguments) const {
    std::vector<size_t> places;
    for (const std::vector<std::string>& lead : m_leads) {
        if (arguments.size() >= lead.size() + 2 &&
            std::equal(lead.begin(), lead.end(), arguments.begin() + 1))
            places.push_back(lead.size() + 1);
    }
    return places;
}

bool ProgramFile::isRunBy(pid_t pid) const {
    if (!m_script)
        return ProcessTable::runsFile(pid, m_device, m_inode);
    const std::optional<std::string> executable = ProcessTable::executable(pid);
    if (!executable || !mayBeRunAs(*executable))
        return false;
    // An exec puts the new program's arguments in place after its
    // executable: a process caught in between (an "env" line's program
    // starting, or a script just started) shows none for a moment, and is
    // looked at again until they show. One that shows none for longer runs
    // no script.
    std::optional<std::vector<std::string>> arguments =
        ProcessTable::arguments(pid, m_argumentsLookedAt);
    for (int look = 0; look < kLooksInsideAnExec && arguments && arguments->empty(); ++look) {
        std::this_thread::yield();
        arguments = ProcessTable::arguments(pid, m_argumentsLookedAt);
    }
    if (!arguments)
        return false;
    const std::vector<size_t> places = scriptPlacesIn(*arguments);
    return std::any_of(places.begin(), places.end(), [&](size_t place) {
        return ProcessTable::namesFile(pid, arguments->at(place), m_device, m_inode);
    });
}
