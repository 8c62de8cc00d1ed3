/*
 * Turns file name bytes into text only when the round trip gives the same bytes back, and renders
 * names for display so that every byte is either printable UTF-8 or spelled out as an escape.
 */
#include "support/ByteNames.h"

#include <QFile>
#include <QList>
#include <QStringDecoder>

namespace ByteNames {

bool isText(const QByteArray& name) {
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

QString shown(const QByteArray& name) {
    QString text;
    for (qsizetype i = 0; i < name.size();) {
        const uchar lead = uchar(name.at(i));
        // The lead byte gives the sequence length: C3 A9 gives 2 and decodes to "é". A byte such
        // as FF, or a stray continuation byte, gives 0 and goes straight to the escape.
        const qsizetype length = lead < 0x80             ? 1
                                 : (lead & 0xE0) == 0xC0 ? 2
                                 : (lead & 0xF0) == 0xE0 ? 3
                                 : (lead & 0xF8) == 0xF0 ? 4
                                                         : 0;
        if (length > 0 && i + length <= name.size() && lead != '\\') {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString character = utf8(name.mid(i, length));
            const QList<uint> code = character.toUcs4();
            // A truncated or malformed sequence, or a control character such as 0A, fails here and
            // only its lead byte is escaped. The scan then goes on at the next byte.
            if (!utf8.hasError() && code.size() == 1 && QChar::isPrint(char32_t(code.first()))) {
                text += character;
                i += length;
                continue;
            }
        }
        // Backslash doubles so a literal "\x41" in a name cannot look like an escaped byte; 0A
        // becomes "\x0A" through padding.
        text += lead == '\\'
                    ? QStringLiteral("\\\\")
                    : QStringLiteral("\\x") +
                          QString::number(lead, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return text;
}

} // namespace ByteNames
