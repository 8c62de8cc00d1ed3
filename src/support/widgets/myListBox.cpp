/*
 * Shows a list of rows as a table whose look is drawn by hand: striped rows, a flat header, and
 * cells that sort by FinderCompare. The stripe and header drawing live in the list's Event_
 * methods. The delegate and the header class call them with the painter moved to the cell's
 * top-left, so the owner's PaintCellBackground, PaintCellText and CellPressed callbacks all work
 * in cell coordinates. Cells are made on demand by cellItem, and addRow makes one for every
 * column. Selection is single-row; setSelectedRowIndex mutes the selection model's signal while it
 * works and then raises SelectionChanged once itself.
 */
#include "support/widgets/myListBox.h"

#include "support/widgets/FocusRing.h"

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVersionNumber>

#include <algorithm>

namespace {

// Each cell's tag lives in its own data role, apart from the text it shows.
constexpr int kTagRole = Qt::UserRole + 1;

// Cells sort in the Finder's order whatever column the list is asked to
// sort by.
class FinderItem : public QTableWidgetItem {
public:
    // Cells can be selected but never edited.
    FinderItem() : QTableWidgetItem(UserType) {
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    QTableWidgetItem* clone() const override { return new FinderItem(*this); }
    // QTableWidget's sorting calls this, so every column sorts by FinderCompare on the cell text,
    // with "Item 2" before "Item 10".
    bool operator<(const QTableWidgetItem& other) const override {
        return myListBox::FinderCompare(text(), other.text()) < 0;
    }
};

// The part of a cell's text that its width can show: no more characters
// than it has pixels and a few (the narrowest character drawn takes a
// pixel), so that a huge text (an application's version may be megabytes
// long) is never shaped and elided whole on every repaint. What is cut
// lies past the ellipsis anyway.
QString shownText(const QString& text, int width) {
    // Example: a 100-pixel cell keeps at most 108 characters, and a negative width still keeps 8.
    const qsizetype most = static_cast<qsizetype>(std::max(width, 0)) + 8;
    if (text.size() <= most)
        return text;
    qsizetype keep = most;
    // If the cut would fall between the two halves of a surrogate pair, one character fewer is
    // kept, so no lone high surrogate is drawn.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep);
}

} // namespace

// Draws each cell: the list's own row background (and the owner's) for
// unselected rows, the standard highlight for selected ones, then the icon
// and the text in the colour the owner chose.
class myListBoxDelegate : public QStyledItemDelegate {
public:
    explicit myListBoxDelegate(myListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The options start from the model (text, icon, font) and are then bent to the list's
        // look.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.text = shownText(opt.text, opt.rect.width());
        // No per-cell focus frame is drawn, because the focus ring around the whole list shows
        // focus.
        opt.state &= ~QStyle::State_HasFocus;
        const int row = index.row();
        const int column = index.column();
        // Selection is asked of the list rather than taken from the option's state, so a row is
        // highlighted exactly when isRowSelected says it is.
        const bool selected = m_list->isRowSelected(row);
        if (!selected) {
            opt.state &= ~QStyle::State_Selected;
            painter->save();
            // The owner paints in cell coordinates, with the origin at the cell's top-left.
            painter->translate(opt.rect.topLeft());
            m_list->Event_PaintCellBackground(*painter, row, column, opt.rect.width(),
                                              opt.rect.height());
            painter->restore();
            // This stops the style from painting the item's background over what was just drawn.
            opt.backgroundBrush = Qt::NoBrush;
        }
        // Only the horizontal part comes from the column setting; the text is always centred
        // vertically.
        opt.displayAlignment = m_list->columnAlignmentAt(column) | Qt::AlignVCenter;

        const QPalette::ColorRole role = selected ? QPalette::HighlightedText : QPalette::Text;
        QColor textColor = opt.palette.color(QPalette::Active, role);
        if (m_list->PaintCellText) {
            painter->save();
            painter->translate(opt.rect.topLeft());
            // The callback starts with the default text colour as its pen. Whatever pen colour it
            // leaves behind becomes the colour of the text the style draws.
            painter->setPen(textColor);
            const bool drawn = m_list->PaintCellText(*painter, row, column, 0, 0);
            textColor = painter->pen().color();
            painter->restore();
            // True means the callback drew the text itself, so the style draws only the icon and
            // the background.
            if (drawn)
                opt.text.clear();
        }
        // Every colour group gets the same colour, so the text does not change when the window
        // loses focus or is disabled.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            opt.palette.setColor(group, role, textColor);

        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    myListBox* m_list;
};

namespace {

// The flat header: the list paints the background, then the caption.
class myListBoxHeader : public QHeaderView {
public:
    explicit myListBoxHeader(myListBox* list) : QHeaderView(Qt::Horizontal, list), m_list(list) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // An invalid rect, such as that of a zero-width section, draws nothing.
        if (!rect.isValid())
            return;
        painter->save();
        painter->translate(rect.topLeft());
        m_list->Event_PaintHeaderBackground(*painter, logicalIndex, rect.width(), rect.height());
        painter->restore();

        // The caption is inset 5 pixels on each side and cut with an ellipsis when it is too wide.
        const QString caption = model()->headerData(logicalIndex, orientation()).toString();
        painter->save();
        painter->setPen(palette().color(QPalette::WindowText));
        painter->setFont(font());
        const QRect textRect = rect.adjusted(5, 0, -5, 0);
        painter->drawText(textRect, Qt::AlignVCenter | m_list->columnAlignmentAt(logicalIndex),
                          fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
        painter->restore();
    }

private:
    myListBox* m_list;
};

// Odd rows take the darker stripe. In light mode row 0 is white, row 1 light grey, and row 2 white
// again.
QColor rowColor(int row, bool dark) {
    if (row % 2 == 1)
        return dark ? QColor(0x17, 0x17, 0x17) : QColor(0xF1, 0xF2, 0xF2);
    return dark ? QColor(0x1F, 0x1F, 0x1F) : QColor(0xFF, 0xFF, 0xFF);
}

} // namespace

myListBox::myListBox(QWidget* parent) : QTableWidget(parent) {
    // These are installed before any cell exists, so cells the table makes itself come from the
    // FinderItem prototype.
    setHorizontalHeader(new myListBoxHeader(this));
    setItemDelegate(new myListBoxDelegate(this));
    setItemPrototype(new FinderItem);
    verticalHeader()->hide();
    // Row heights are fixed, and allowed down to 1 pixel, so setDefaultRowHeight alone decides
    // them.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDropIndicatorShown(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setShowGrid(true);
    setIconSize(QSize(18, 18));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::StrongFocus);
    // Keys reach the list also while no row is selected: the ring shows it.
    new FocusRing(this);
    // Tab moves on to the window's next control, as in any list of rows; it
    // does not walk the cells (which would change the selected row).
    setTabKeyNavigation(false);
    setHasBorder(true);

    // Selection changes the user makes reach SelectionChanged through here. setSelectedRowIndex
    // mutes this path and emits once itself.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_settingSelection)
            emit SelectionChanged();
    });
}

// The comparison is numeric and ignores case: "a10" sorts after "A9", and "B" after "a".
int myListBox::FinderCompare(const QString& a, const QString& b) {
    // The C locale has no collation rules (and no numeric ordering); the
    // Finder's order is then taken from English.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const int order = collator.compare(a, b);
    // The collator's result is cut down to -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The appearance is dark when the window colour's lightness is under 128 of 255. Without a widget,
// the application's palette decides.
bool myListBox::IsDarkAppearance(const QWidget* widget) {
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return palette.color(QPalette::Window).lightness() < 128;
}

bool myListBox::Event_PaintCellBackground(QPainter& g, int row, int column, int width, int height) {
    // Selected rows keep the style's highlight, and false lets the delegate know nothing was
    // painted.
    if (isRowSelected(row))
        return false;
    const QColor fill = rowColor(row, IsDarkAppearance(this));
    g.setPen(fill);
    g.setBrush(fill);
    // The fill stops one pixel short of the cell's bottom. The owner's callback then paints over
    // the stripe, and its result is returned.
    g.fillRect(QRect(0, 0, width, height - 1), fill);
    if (PaintCellBackground)
        return PaintCellBackground(g, row, column, width, height);
    return false;
}

// This always handles the comparison, setting result to -1, 0 or 1 from the two rows' texts in
// that column.
bool myListBox::Event_RowComparison(int row1, int row2, int column, int& result) const {
    result = FinderCompare(cellTextAt(row1, column), cellTextAt(row2, column));
    return true;
}

bool myListBox::Event_KeyDown(int key) {
    // Up with nothing selected selects the last row, such as row 4 of 5. Any other key returns
    // false and goes on to the table's own handling.
    if (key == Qt::Key_Up && selectedRowIndex() == -1) {
        setSelectedRowIndex(rowCount() - 1);
        return true;
    }
    return false;
}

bool myListBox::usesModernHeaderStyle() {
    // macOS 11 brought the current look; every other desktop has only that.
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    return os.type() != QOperatingSystemVersion::MacOS || os.majorVersion() >= 11;
}

bool myListBox::Event_PaintHeaderBackground(QPainter& g, int column, int width, int height) {
    return paintHeaderBackground(g, column, width, height, usesModernHeaderStyle());
}

// modern picks both the colours and the separator's inset: 5 pixels from top and bottom, or 4
// otherwise.
bool myListBox::paintHeaderBackground(QPainter& g, int column, int width, int height, bool modern) {
    const bool dark = IsDarkAppearance(this);
    const bool border = hasBorder();

    QColor background;
    QColor bottomLine;
    QColor separator;
    if (modern) {
        background = dark ? QColor(0x17, 0x17, 0x17) : QColor(0xFF, 0xFF, 0xFF);
        bottomLine = dark ? QColor(0x38, 0x38, 0x38)
                          : (border ? QColor(0xD5, 0xD5, 0xD5) : QColor(0xDF, 0xDF, 0xDF));
        // In light mode the modern separator is grey at 102 of 255 opacity over the background.
        separator = dark ? QColor(0x30, 0x30, 0x30) : QColor(0xC0, 0xC0, 0xC0, 102);
    } else {
        background = dark ? QColor(0x22, 0x22, 0x22) : QColor(0xFF, 0xFF, 0xFF);
        bottomLine = dark ? QColor(0x46, 0x46, 0x46) : QColor(0xE6, 0xE6, 0xE6);
        separator = dark ? QColor(0x36, 0x36, 0x36) : QColor(0xD5, 0xD5, 0xD5);
    }

    // With a border, the top pixel row is left unfilled, and the separator sits one pixel further
    // left.
    g.fillRect(border ? QRect(0, 1, width, height) : QRect(0, 0, width, height), background);
    g.setPen(bottomLine);
    g.drawLine(0, height - 1, width, height - 1);
    // The last column gets no separator.
    if (column != columnCount() - 1) {
        const int x = border ? width - 2 : width - 1;
        const int d = modern ? 5 : 4;
        g.setPen(separator);
        g.drawLine(x, d, x, height - d);
    }
    // The background is always reported as painted.
    return true;
}

// Example: "120, *" on three columns makes column 0 fixed at 120 pixels, while columns 1 and 2
// stretch. Any part that is not a whole number stretches, as does any column past the end of the
// list.
void myListBox::setColumnWidths(const QString& spec) {
    const QStringList parts = spec.split(QLatin1Char(','));
    QHeaderView* header = horizontalHeader();
    // Stretching is decided column by column here, not by the header's last-section rule.
    header->setStretchLastSection(false);
    for (int column = 0; column < columnCount(); ++column) {
        const QString part =
            column < parts.size() ? parts.at(column).trimmed() : QStringLiteral("*");
        bool isNumber = false;
        const int width = part.toInt(&isNumber);
        if (isNumber) {
            header->setSectionResizeMode(column, QHeaderView::Fixed);
            header->resizeSection(column, width);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        }
    }
}

void myListBox::setHasHeader(bool on) {
    horizontalHeader()->setVisible(on);
}

bool myListBox::hasHeader() const {
    // This asks isHidden rather than isVisible, so the answer holds before the list is shown.
    return !horizontalHeader()->isHidden();
}

void myListBox::setHeaderTexts(const QStringList& texts) {
    setHorizontalHeaderLabels(texts);
}

void myListBox::setDefaultRowHeight(int height) {
    verticalHeader()->setDefaultSectionSize(height);
    // A new default applies only to rows added later, so existing rows are resized one by one.
    for (int row = 0; row < rowCount(); ++row)
        verticalHeader()->resizeSection(row, height);
}

int myListBox::defaultRowHeight() const {
    return verticalHeader()->defaultSectionSize();
}

void myListBox::setHasBorder(bool on) {
    setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
}

bool myListBox::hasBorder() const {
    return frameShape() != QFrame::NoFrame;
}

void myListBox::setColumnAlignmentAt(int column, Qt::Alignment alignment) {
    if (column < 0)
        return;
    // Setting column 3 on an empty list first fills columns 0 to 2 with left alignment.
    while (m_alignments.size() <= column)
        m_alignments.append(Qt::AlignLeft);
    // Vertical bits are dropped here; the delegate adds vertical centring itself.
    m_alignments[column] = alignment & Qt::AlignHorizontal_Mask;
    viewport()->update();
}

Qt::Alignment myListBox::columnAlignmentAt(int column) const {
    return column >= 0 && column < m_alignments.size() ? m_alignments.at(column) : Qt::AlignLeft;
}

void myListBox::setColumnSortable(int column, bool sortable) {
    if (column < 0)
        return;
    // Columns never set count as sortable, so the list grows with true up to the column given.
    while (m_sortable.size() <= column)
        m_sortable.append(true);
    m_sortable[column] = sortable;
}

bool myListBox::columnSortable(int column) const {
    return column >= 0 && column < m_sortable.size() ? m_sortable.at(column) : true;
}

int myListBox::addRow(const QString& firstColumnText) {
    const int row = rowCount();
    insertRow(row);
    // The new row takes the current default height, because section heights are fixed.
    verticalHeader()->resizeSection(row, defaultRowHeight());
    // Every cell of the new row gets an item now, so the setters and getters find one.
    for (int column = 0; column < columnCount(); ++column)
        cellItem(row, column);
    setCellTextAt(row, 0, firstColumnText);
    m_lastAdded = row;
    return row;
}

int myListBox::lastAddedRowIndex() const {
    return m_lastAdded;
}

void myListBox::removeAllRows() {
    setRowCount(0);
    // After clearing, no row counts as the last one added.
    m_lastAdded = -1;
}

QTableWidgetItem* myListBox::cellItem(int row, int column) {
    // An out-of-range cell gives null. A missing item in range is made and handed to the table.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new FinderItem;
        setItem(row, column, cell);
    }
    return cell;
}

QString myListBox::cellTextAt(int row, int column) const {
    // Reading never creates an item: a cell without one gives an empty text.
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void myListBox::setCellTextAt(int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = cellItem(row, column))
        cell->setText(text);
}

QVariant myListBox::cellTagAt(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    // A cell without an item gives a null QVariant.
    return cell ? cell->data(kTagRole) : QVariant();
}

void myListBox::setCellTagAt(int row, int column, const QVariant& tag) {
    if (QTableWidgetItem* cell = cellItem(row, column))
        cell->setData(kTagRole, tag);
}

// A row's image is the icon of its first cell.
void myListBox::setRowImageAt(int row, const QIcon& image) {
    if (QTableWidgetItem* cell = cellItem(row, 0))
        cell->setIcon(image);
}

QIcon myListBox::rowImageAt(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->icon() : QIcon();
}

int myListBox::selectedRowIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // The result is -1 when no row is selected; with single selection the first selected row is
    // the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void myListBox::setSelectedRowIndex(int row) {
    m_settingSelection = true;
    // A row out of range, such as -1, clears both the selection and the current index.
    if (row >= 0 && row < rowCount()) {
        selectionModel()->setCurrentIndex(model()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
    }
    m_settingSelection = false;
    // SelectionChanged is emitted once, even when the selection did not change.
    emit SelectionChanged();
}

bool myListBox::isRowSelected(int row) const {
    // Rows out of range count as not selected.
    return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void myListBox::scrollToFirstRow() {
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void myListBox::redrawAllCells() {
    viewport()->update();
}

void myListBox::keyPressEvent(QKeyEvent* event) {
    // Event_KeyDown has the first say; a key it takes never reaches the table's navigation.
    if (Event_KeyDown(event->key())) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void myListBox::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && CellPressed) {
        const QRect cell = visualRect(index);
        // The callback gets the press in cell coordinates. When it returns true, the press is
        // consumed and the selection stays as it was.
        if (CellPressed(index.row(), index.column(), pos.x() - cell.left(), pos.y() - cell.top())) {
            event->accept();
            return;
        }
    }
    QTableWidget::mousePressEvent(event);
}

void myListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The table handles the double click first. DoublePressed then follows for any double click,
    // on a row or not.
    QTableWidget::mouseDoubleClickEvent(event);
    emit DoublePressed();
}

void myListBox::paintEvent(QPaintEvent* event) {
    // The area below the last row carries on the stripes, so that a short
    // list looks like a full one.
    {
        // This painter is scoped so it ends before the table's own painting opens another on the
        // viewport.
        QPainter painter(viewport());
        const bool dark = IsDarkAppearance(this);
        // The height is at least 1, so a zero row height cannot stall the loop.
        const int height = qMax(1, defaultRowHeight());
        int y = 0;
        // Row numbering goes on past the last row, so the stripes alternate without a break. After
        // 3 rows the first filler band is row 3, which is grey in light mode.
        int row = rowCount();
        if (row > 0)
            y = rowViewportPosition(row - 1) + rowHeight(row - 1);
        const int width = viewport()->width();
        for (; y < viewport()->height(); y += height, ++row)
            painter.fillRect(QRect(0, y, width, height - 1), rowColor(row, dark));
    }
    QTableWidget::paintEvent(event);
}
