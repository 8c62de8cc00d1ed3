#pragma once

#include <QByteArray>

// Fills the block with bytes that look like compressed streams: no markers,
// few line ends. The same seed gives the same bytes on every run.
inline void FillRandom(QByteArray& block, quint64& state) {
    auto* words = reinterpret_cast<quint64*>(block.data());
    for (qsizetype i = 0; i < block.size() / 8; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        words[i] = state;
    }
}
