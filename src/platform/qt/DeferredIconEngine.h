#pragma once

#include <QIcon>
#include <QIconEngine>

// An icon read from its file only when it is first drawn or measured.
// Reading an image file loads the icon engines and the image plugins, which
// a run that never shows a window has no use for.
class DeferredIconEngine final : public QIconEngine {
public:
    // The icon of the image file at path, read at its first use.
    static QIcon fromFile(const QString& path);

    explicit DeferredIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    const QIcon& icon();

    QString m_path;
    QIcon m_icon;
    bool m_read = false;
};
