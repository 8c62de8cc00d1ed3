#pragma once

// Crafted Info.plist contents, XML and binary, for the tests of everything
// that reads bundles: what a hostile applications folder may hold.

#include <QByteArray>
#include <QList>
#include <QString>

namespace HostilePlists {

// One object of a binary list: its marker byte (type and length) and body.
QByteArray asciiString(const QByteArray& text);
QByteArray utf16String(const QString& text);
// An array or a dictionary referring to objects by number (4-byte references).
QByteArray array(const QList<quint32>& refs);
QByteArray dictionary(const QList<quint32>& keys, const QList<quint32>& values);

// A binary list of these objects, object number 0 on top; offsets and
// references take 4 bytes.
QByteArray binary(const QList<QByteArray>& objects);

// A dictionary with "CFBundleVersion" = version and a UTF-16 key "a", zero
// character, "b" (the library stops at an assertion when it reads that key).
QByteArray binaryWithZeroKey(const QString& version);

// A dictionary with "CFBundleVersion" = version and one more key holding
// arrays nested levels deep.
QByteArray deepXml(const QString& version, int levels);
QByteArray deepBinary(const QString& version, int levels);

// A dictionary with "CFBundleVersion" = version and one more key holding an
// array that holds the next array twice, levels deep: a few hundred bytes
// that the library would expand into 2^levels values.
QByteArray sharedBinary(const QString& version, int levels);

// What an Info.plist in a hostile applications folder can be made to hold
// or be, each with the version "25.0.0" where it holds one: the one table of
// cases for every reader of bundles, from the shape check up to the program.
struct InfoPlistCase {
    const char* name;
    QByteArray contents; // written as the file, unless special says otherwise
    enum Special { File, Pipe, LinkToZero } special = File;
};
const QList<InfoPlistCase>& infoPlistCases();

// Puts the case at path in place of what is there: the file, a named pipe,
// or a link to zeroDevice (TestEnvironment::zeroDevice). False when the
// system refused.
bool write(const QString& path, const InfoPlistCase& hostile, const QString& zeroDevice);

} // namespace HostilePlists
