#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include "mock/Fakes.h"
#include "mock/QtPrinters.h"
#include "mock/SettingsDefaults.h"
#include "platform/ExtendedAttributes.h"
#include "settings/Preferences.h"

// A throw-away folder of generated documents.
class DocumentFolder {
public:
    DocumentFolder() { EXPECT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QFileInfo write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        file.close();
        return QFileInfo(path(name));
    }

    // Whether this file system keeps user extended attributes.
    bool keepsAttributes() const {
        const QFileInfo probe = write(QStringLiteral(".xattr-probe"), "x");
        return ExtendedAttributes::SetRawAttribute(probe.filePath(),
                                                   QStringLiteral("com.example.probe"), "1");
    }

private:
    QTemporaryDir m_dir;
};

// Bytes this process has read from files so far, or -1 where the system
// does not tell.
inline qint64 bytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// A fake clock whose reads can run test code: the n-th read (from 1) of
// microseconds() calls onRead(n) before answering.
class ScriptedClock : public FakeClock {
public:
    qint64 microseconds() override {
        ++reads;
        if (onRead)
            onRead(reads);
        return FakeClock::microseconds();
    }
    int reads = 0;
    std::function<void(int)> onRead;
};

// Settings back to their defaults around every test.
class InspectionTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsDefaults::restore(); }
    void TearDown() override { SettingsDefaults::restore(); }

    FakeAlerts alerts;
    Alerts::ScopedOverride useAlerts{&alerts};
    DocumentFolder folder;
};
