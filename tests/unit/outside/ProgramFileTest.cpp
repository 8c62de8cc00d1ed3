// Which processes run an executable file: a program as their executable, a
// script as the program its interpreter was handed. The scripts here read
// a pipe the test holds (HeldProcess), so they run until the test ends
// them; each is looked at once its exec has happened, never after a time.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "mock/HeldProcess.h"
#include "outside/ProcessTable.h"
#include "outside/ProgramFile.h"

namespace {

using Line = ProgramFile::Line;

std::string lastPartOfRealPath(const char* path) {
    char real[PATH_MAX];
    EXPECT_NE(::realpath(path, real), nullptr) << path;
    const std::string resolved(real);
    return resolved.substr(resolved.rfind('/') + 1);
}

class ProgramFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // An executable file in the test's folder.
    std::string write(const QString& name, const QByteArray& bytes) const {
        const QString file = dir.filePath(name);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        EXPECT_TRUE(out.setPermissions(out.permissions() | QFile::ExeOwner));
        return QFile::encodeName(QFileInfo(file).canonicalFilePath()).toStdString();
    }

    static bool anyRuns(const ProgramFile& program) {
        return ProcessTable::anyProcess([&](pid_t pid) { return program.isRunBy(pid); });
    }

    QTemporaryDir dir;
};

TEST(ProgramFileLine, TakenAsTheSystemTakesIt) {
    const std::string longName = "#!/" + std::string(300, 'a');
    const std::string longArgument = "#!/bin/sh " + std::string(300, 'x');
    const struct {
        std::string bytes;
        std::optional<Line> line;
    } rows[] = {
        {"#!/bin/sh\necho", Line{"/bin/sh", std::nullopt}},
        {"#!/bin/sh -e\n", Line{"/bin/sh", "-e"}},
        {"#! \t/bin/sh  -e  x \t\n", Line{"/bin/sh", "-e  x"}},
        {"#!/usr/bin/env bash\n", Line{"/usr/bin/env", "bash"}},
        {"#!/usr/bin/env -S bash -e\n", Line{"/usr/bin/env", "-S bash -e"}},
        {"#!/bin/sh", Line{"/bin/sh", std::nullopt}}, // the whole file
        {"#!/bin/sh -e", Line{"/bin/sh", "-e"}},
        {"#!/bin/sh\r\n", Line{"/bin/sh\r", std::nullopt}},
        {std::string("#!/bin/sh -a\0b\n", 15), Line{"/bin/sh", "-a"}},
        {std::string("#!/bin/sh\0 -a\n", 14), Line{"/bin/sh", std::nullopt}},
        {std::string("#!/bin/sh \0-a\n", 14), Line{"/bin/sh", ""}},
        {"#!relative x\n", Line{"relative", "x"}},
        // The line ends where the bytes read do, before the last.
        {longArgument, Line{"/bin/sh", std::string(ProgramFile::kLineBytes - 11, 'x')}},
        {longName, std::nullopt}, // the interpreter's name is cut
        {"#!\n/bin/sh\n", std::nullopt},
        {std::string("#!\0/bin/sh\n", 11), std::nullopt},
        {"#! \t \n", std::nullopt},
        {"#/bin/sh\n", std::nullopt},
        {"\x7f"
         "ELF\x02\x01\x01",
         std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes.substr(0, 40));
        const std::optional<Line> line = ProgramFile::lineOf(row.bytes);
        ASSERT_EQ(line.has_value(), row.line.has_value());
        if (!line)
            continue;
        EXPECT_EQ(line->interpreter, row.line->interpreter);
        EXPECT_EQ(line->argument, row.line->argument);
    }
}

TEST(ProgramFileArguments, OnlyArgumentsThatEndAreTaken) {
    using Arguments = std::vector<std::string>;
    const struct {
        std::string block;
        size_t count;
        Arguments arguments;
    } rows[] = {
        {std::string("sh\0/a b\0c\0", 10), 5, {"sh", "/a b", "c"}},
        {std::string("sh\0/a b\0c\0", 10), 2, {"sh", "/a b"}},
        {std::string("sh\0/a b\0c", 9), 5, {"sh", "/a b"}}, // cut short
        {std::string("\0\0x\0", 4), 5, {"", "", "x"}},
        {"no end", 5, {}},
        {"", 5, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ProcessTable::splitArguments(row.block, row.count), row.arguments);
}

// Scripts of each form of first line, started as the system starts them,
// by an absolute or a relative path: each counts as running only while an
// interpreter runs that very file.
TEST_F(ProgramFileTest, AScriptRunsAsItsInterpreterHandedThatVeryFile) {
    const struct {
        const char* name;
        const char* line;
        bool relative; // started as "./app" from its own folder
    } rows[] = {
        {"sh", "#!/bin/sh", false},
        {"sh with an argument", "#!/bin/sh -e", false},
        {"env", "#!/usr/bin/env bash", false},
        {"env with words", "#!/usr/bin/env -S bash -e", false},
        {"relative", "#!/bin/sh", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = QString::fromUtf8(row.name);
        const std::string script =
            write(folder + QStringLiteral("/app"), QByteArray(row.line) + "\nread -r _\n");
        // The same script under the same name elsewhere, not running.
        const std::string twin =
            write(folder + QStringLiteral(" twin/app"), QByteArray(row.line) + "\nread -r _\n");
        const std::optional<ProgramFile> program = ProgramFile::at(script);
        const std::optional<ProgramFile> other = ProgramFile::at(twin);
        ASSERT_TRUE(program && other);
        EXPECT_TRUE(program->isScript());
        EXPECT_FALSE(program->mayBeRunAs(script)) << "a script is never the executable";
        EXPECT_FALSE(anyRuns(*program));

        const std::string from = script.substr(0, script.rfind('/'));
        const HeldProcess app(row.relative ? "./app" : script, from);
        ASSERT_TRUE(app.started());
        const std::optional<std::string> executable = ProcessTable::executable(app.pid());
        ASSERT_TRUE(executable);
        EXPECT_TRUE(program->mayBeRunAs(*executable)) << *executable;
        EXPECT_TRUE(program->isRunBy(app.pid()));
        EXPECT_TRUE(anyRuns(*program));
        EXPECT_FALSE(other->isRunBy(app.pid())) << "another file of the same name and contents";
        EXPECT_FALSE(anyRuns(*other));
    }
}

// The names a walk compares: the interpreter's file, and the program an
// "env" line names, with their links resolved.
TEST_F(ProgramFileTest, NamesAreThoseOfTheExecutablesThatRunTheFile) {
    const std::string sh = lastPartOfRealPath("/bin/sh");
    const std::string env = lastPartOfRealPath("/usr/bin/env");
    const std::string bash = lastPartOfRealPath("/bin/bash");
    const struct {
        const char* line;
        std::vector<std::string> names;
    } rows[] = {
        {"#!/bin/sh\n", {sh}},
        {"#!/bin/sh -e\n", {sh}},
        {"#!/usr/bin/env bash\n", {env, "bash", bash}},
        {"#!/usr/bin/env -S LC_ALL=C bash -e\n", {env, "bash", bash}},
        {"#!/no/such/interpreter\n", {}},
        {"#!relative\n", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        std::vector<std::string> names = row.names;
        names.erase(std::unique(names.begin(), names.end()), names.end());
        const std::optional<ProgramFile> program = ProgramFile::at(write("app", row.line));
        ASSERT_TRUE(program);
        EXPECT_TRUE(program->isScript());
        EXPECT_EQ(program->executableNames(), names);
    }
}

// The places where the script stands among an interpreter's arguments.
TEST_F(ProgramFileTest, TheScriptStandsAfterWhatTheLineHandsFirst) {
    using Arguments = std::vector<std::string>;
    using Places = std::vector<size_t>;
    const struct {
        const char* line;
        Arguments arguments;
        Places places;
    } rows[] = {
        {"#!/bin/sh\n", {"/bin/sh", "/a/app", "doc"}, {1}},
        {"#!/bin/sh\n", {"/bin/sh"}, {}},
        {"#!/bin/sh -e\n", {"/bin/sh", "-e", "/a/app"}, {1, 2}},
        {"#!/bin/sh -e\n", {"/bin/sh", "-x", "/a/app"}, {1}},
        {"#!/usr/bin/env bash\n", {"/usr/bin/env", "bash", "/a/app"}, {1, 2}},
        {"#!/usr/bin/env bash\n", {"bash", "/a/app"}, {1}},
        {"#!/usr/bin/env -S bash -e\n", {"/usr/bin/env", "-S bash -e", "/a/app"}, {1, 2}},
        {"#!/usr/bin/env -S bash -e\n", {"bash", "-e", "/a/app"}, {1, 2}},
        {"plain bytes", {"/bin/sh", "/a/app"}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const std::optional<ProgramFile> program = ProgramFile::at(write("app", row.line));
        ASSERT_TRUE(program);
        EXPECT_EQ(program->scriptPlacesIn(row.arguments), row.places);
    }
}

// A file that is no script runs as itself, as before: the process's
// executable is that very file (here a copy of cat, reading the pipe).
TEST_F(ProgramFileTest, AProgramRunsAsItsOwnExecutable) {
    QFile cat(QStringLiteral("/bin/cat"));
    ASSERT_TRUE(cat.open(QIODevice::ReadOnly));
    const QByteArray bytes = cat.readAll();
    const std::string program = write(QStringLiteral("tool/app"), bytes);
    const std::string twin = write(QStringLiteral("twin/app"), bytes);
    const std::optional<ProgramFile> file = ProgramFile::at(program);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->isScript());
    EXPECT_EQ(file->executableNames(), std::vector<std::string>{"app"});
    EXPECT_TRUE(file->scriptPlacesIn({"/bin/sh", program}).empty());

    const HeldProcess app(program, "/");
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(file->isRunBy(app.pid()));
    EXPECT_TRUE(anyRuns(*file));
    EXPECT_FALSE(ProgramFile::at(twin)->isRunBy(app.pid()));
}

TEST_F(ProgramFileTest, NoRegularFileIsNoProgram) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0700),
              0);
    for (const QString& path : {dir.filePath(QStringLiteral("pipe")), dir.path(),
                                dir.filePath(QStringLiteral("missing"))})
        EXPECT_FALSE(ProgramFile::at(QFile::encodeName(path).toStdString())) << path.toStdString();
}

} // namespace
