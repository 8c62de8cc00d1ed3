#include "support/widgets/WindowMenuBar.h"

#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char* const kWindowBarName = "MainMenuBar";

// The bar of a program that has no menus (yet): windows show none.
class NoMenuBar : public WindowMenuBar {
public:
    QMenuBar* createMenuBar(QWidget*) const override { return nullptr; }
    QAction* item(const QString&) const override { return nullptr; }
};

} // namespace

template <> WindowMenuBar& Seam<WindowMenuBar>::defaultInstance() {
    static NoMenuBar none;
    return none;
}

QWidget* WindowMenuBar::installOn(QWidget* window) const {
    QMenuBar* bar = createMenuBar(window);
    if (bar) {
        bar->setObjectName(QLatin1String(kWindowBarName));
        // Kept in the window even where the desktop offers a bar of its
        // own, so that the window's height is the same everywhere.
        bar->setNativeMenuBar(false);
        bar->setFixedHeight(bar->sizeHint().height());
    }

    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("ContentArea"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (bar)
        layout->setMenuBar(bar);
    layout->addWidget(content);
    return content;
}

int WindowMenuBar::barHeight(const QWidget* window) {
    const auto* bar =
        window->findChild<QMenuBar*>(QLatin1String(kWindowBarName), Qt::FindDirectChildrenOnly);
    return bar ? bar->maximumHeight() : 0;
}
