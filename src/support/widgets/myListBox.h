#pragma once

#include <QIcon>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

#include <functional>

class QPainter;

// The list box of the chooser's version list and of the details sheet's
// evidence list. It gives both one look in the light and the dark
// appearance: alternating row backgrounds, a flat header, Finder order when
// asked to sort, and the up arrow selecting the last row when none is
// selected. Columns, widths, row height, border and header are the owner's.
//
// Rows and columns count from 0; -1 stands for no row.
class myListBox : public QTableWidget {
    Q_OBJECT

public:
    explicit myListBox(QWidget* parent = nullptr);

    // Events for the owner. Each painting handler gets a painter whose
    // origin is the top-left corner of the cell and the cell's size.
    //
    // Raised after the row background of an unselected cell was filled; the
    // fill colour is still the painter's pen and brush colour. Answer true
    // when the background is complete.
    std::function<bool(QPainter& g, int row, int column, int width, int height)>
        PaintCellBackground;
    // Raised before a cell's text is drawn; the owner may change the
    // painter's pen colour, which the text is then drawn in. Answer true when
    // the owner drew the text itself.
    std::function<bool(QPainter& g, int row, int column, int x, int y)> PaintCellText;
    // Raised when the mouse goes down on a cell, before the list handles the
    // press. Answer true to consume it.
    std::function<bool(int row, int column, int x, int y)> CellPressed;

    // The Finder's order: locale-aware, case-insensitive, digit runs by
    // their value. -1, 0 or 1.
    static int FinderCompare(const QString& a, const QString& b);

    // Whether the widget is drawn in the dark appearance right now.
    static bool IsDarkAppearance(const QWidget* widget);

    // The answers the list gives to its own events; public so that the rules
    // can be checked without a screen.
    bool Event_PaintCellBackground(QPainter& g, int row, int column, int width, int height);
    bool Event_RowComparison(int row1, int row2, int column, int& result) const;
    bool Event_KeyDown(int key);
    bool Event_PaintHeaderBackground(QPainter& g, int column, int width, int height);

    // Whether the header takes the current look (of macOS 11 and later)
    // rather than the older one.
    static bool usesModernHeaderStyle();
    // The header's background in the current look or the older one.
    bool paintHeaderBackground(QPainter& g, int column, int width, int height, bool modern);

    // Layout, set by the owner.
    void setColumnWidths(const QString& spec); // e.g. "*,70,100": numbers fixed, "*" takes the rest
    void setHasHeader(bool on);
    bool hasHeader() const;
    void setHeaderTexts(const QStringList& texts);
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const;
    void setHasBorder(bool on);
    bool hasBorder() const;
    void setColumnAlignmentAt(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignmentAt(int column) const;
    void setColumnSortable(int column, bool sortable);
    bool columnSortable(int column) const;

    // Rows and cells.
    int addRow(const QString& firstColumnText);
    int lastAddedRowIndex() const;
    void removeAllRows();
    QString cellTextAt(int row, int column) const;
    void setCellTextAt(int row, int column, const QString& text);
    QVariant cellTagAt(int row, int column) const;
    void setCellTagAt(int row, int column, const QVariant& tag);
    void setRowImageAt(int row, const QIcon& image);
    QIcon rowImageAt(int row) const;

    // Selection. Setting the selected row in code raises SelectionChanged
    // also when that row was selected already.
    int selectedRowIndex() const;
    void setSelectedRowIndex(int row);
    bool isRowSelected(int row) const;
    void scrollToFirstRow();
    void redrawAllCells();

signals:
    void SelectionChanged();
    void DoublePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class myListBoxDelegate;
    QTableWidgetItem* cellItem(int row, int column);

    int m_lastAdded = -1;
    bool m_settingSelection = false;
    QList<Qt::Alignment> m_alignments;
    QList<bool> m_sortable;
};
