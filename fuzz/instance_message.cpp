// Fuzz target of the hand-off message reader: what a later start (or anyone
// who can reach the socket) sends the running program. Framing and decoding
// must agree with encoding, whatever the bytes and however they arrive.
#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>

#include "shell/instance/SingleInstance.h"

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input as it is, without a copy: the target runs tens of thousands
    // of times a second, and every allocation adds to what the address
    // sanitizer keeps back.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const qint64 length = SingleInstance::frameLength(bytes);
    check(length >= -1 && length <= bytes.size());
    // Bytes that arrive in pieces: every shorter start of a message asks for
    // more, never refuses, and a refused start stays refused.
    for (qsizetype cut = 0; cut <= bytes.size(); cut += 1 + cut / 3) {
        const qint64 part =
            SingleInstance::frameLength(QByteArray::fromRawData(bytes.constData(), cut));
        if (length < 0)
            check(part == 0 || part == -1);
        else if (length == 0 || cut < length)
            check(part == 0);
        else
            check(part == length);
    }

    const std::optional<QList<QByteArray>> paths = SingleInstance::decode(bytes);
    if (paths) {
        check(length == bytes.size());
        // What was read is what would be written for it.
        check(SingleInstance::encode(*paths) == bytes);
    }
    if (length > 0) {
        const std::optional<QList<QByteArray>> first =
            SingleInstance::decode(QByteArray::fromRawData(bytes.constData(), length));
        if (first)
            check(SingleInstance::frameLength(SingleInstance::encode(*first)) == length);
    }

    // Any list of paths survives the round trip.
    const QList<QByteArray> made = bytes.split('\0');
    const QByteArray message = SingleInstance::encode(made);
    bool absolute = true;
    for (const QByteArray& path : made)
        absolute = absolute && path.startsWith('/');
    if (absolute && message.size() <= SingleInstance::kMaxPayload + 8) {
        check(SingleInstance::frameLength(message) == message.size());
        check(SingleInstance::decode(message) == made);
    }
    return 0;
}
