#include "platform/qt/DeferredIconEngine.h"

#include <QFileInfo>
#include <QPainter>

#include "platform/qt/IconReader.h"

QIcon DeferredIconEngine::fromFile(const QString& path) {
    return QIcon(new DeferredIconEngine(path));
}

const QIcon& DeferredIconEngine::icon() {
    if (!m_read) {
        // Read as every icon file is, within an icon's bounds; the sizes are
        // those a window, a tray and a panel draw it at.
        m_icon = IconReader::read(m_path, {16, 32, 64, 128, 256});
        m_read = true;
    }
    return m_icon;
}

void DeferredIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DeferredIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon().actualSize(size, mode, state);
}

QPixmap DeferredIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return icon().pixmap(size, mode, state);
}

QPixmap DeferredIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                         qreal scale) {
    return icon().pixmap(size, scale, mode, state);
}

QList<QSize> DeferredIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return icon().availableSizes(mode, state);
}

bool DeferredIconEngine::isNull() {
    // Asked by whoever only wants to know whether there is an icon: until it
    // is read, its file is what there is.
    if (!m_read)
        return !QFileInfo(m_path).isFile();
    return m_icon.isNull();
}

QString DeferredIconEngine::key() const {
    return QStringLiteral("DeferredIconEngine");
}

QIconEngine* DeferredIconEngine::clone() const {
    return new DeferredIconEngine(*this);
}
