// Alerts keep their lines whole: a Japanese line, which may break between
// any two characters, is never cut in two by a narrow dialog, and the
// program's carriage returns end lines.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

#include "mock/QtPrinters.h"
#include "platform/qt/QtAlerts.h"

namespace {

struct Shown {
    QString text;
    QString informative;
    int textLines = 0;       // as laid out in the dialog
    int textLinesWanted = 0; // the text's own lines
    int informativeLines = 0;
    int informativeLinesWanted = 0;
};

// Counts the lines the text breaks into at that width. Lines are counted,
// not measured: a line drawn wholly in a fallback font (Japanese) is not as
// tall as the label's own font says a line is.
int linesOf(const QLabel* label, int width) {
    int lines = 0;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, label->font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

// Notes how the next message box lays out its labels, then closes it.
void inspectNextBox(Shown* shown) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            inspectNextBox(shown);
            return;
        }
        for (const auto& [name, text, lines, wanted] :
             {std::tuple{"qt_msgbox_label", &shown->text, &shown->textLines,
                         &shown->textLinesWanted},
              std::tuple{"qt_msgbox_informativelabel", &shown->informative,
                         &shown->informativeLines, &shown->informativeLinesWanted}}) {
            const auto* label = box->findChild<QLabel*>(QLatin1String(name));
            if (!label)
                continue;
            *text = label->text();
            *lines = linesOf(label, label->contentsRect().width());
            *wanted = linesOf(label, 100000);
        }
        box->buttons().first()->click();
    });
}

struct AlertCase {
    const char* name;
    QString message;
    QString explanation;
    int messageLines;
    int explanationLines;
};

class AlertLines : public ::testing::TestWithParam<AlertCase> {};

TEST_P(AlertLines, EachLineShowsWhole) {
    const AlertCase& c = GetParam();
    QtAlerts alerts;
    MessageDialogSpec spec;
    spec.message = c.message;
    spec.explanation = c.explanation;
    Shown shown;
    inspectNextBox(&shown);
    alerts.showDialog(spec);

    EXPECT_FALSE(shown.text.contains(QChar(13))) << "a carriage return ends a line";
    EXPECT_EQ(shown.textLinesWanted, c.messageLines);
    EXPECT_EQ(shown.textLines, c.messageLines) << qPrintable(shown.text);
    EXPECT_EQ(shown.informativeLinesWanted, c.explanationLines);
    EXPECT_EQ(shown.informativeLines, c.explanationLines) << qPrintable(shown.informative);
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertLines,
    ::testing::Values(
        // A short message does not make the box too narrow for its explanation.
        AlertCase{"quit_wait_elapsed", QStringLiteral("5 seconds elapsed."),
                  QStringLiteral("Manually quit Illustrator."), 1, 1},
        AlertCase{
            "launch_failure",
            QStringLiteral("Illustrator 2020 (24.0.0) could not be launched with 1 document."),
            QStringLiteral("The launch command ended with status 1."), 1, 1},
        AlertCase{"icon_import_failure", QStringLiteral(".ai アイコンを取り込めませんでした。"),
                  QStringLiteral("Tavi Ai.app を書き込み権限のある場所に置いてください。"), 1, 1},
        AlertCase{"import_notice",
                  QStringLiteral("インストールされている Illustrator.app から\r"
                                 "ファイルアイコンを取り込みます。"),
                  QStringLiteral("この処理は必要に応じて実行されます。"), 2, 1},
        AlertCase{
            "known_bad_release",
            QStringLiteral("危険！\rIllustrator CC 2017 v21.0.1 が\rインストールされています"),
            QStringLiteral("v21.0.1 には特色名の文字化けを誘発する不具合があります。\r"
                           "すぐにアップデートしてください。"),
            3, 2}),
    [](const auto& param) { return std::string(param.param.name); });

// The lines a label's text breaks into at its width.
QStringList lineTextsOf(const QLabel* label) {
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    const QString text = label->text();
    QTextLayout layout(text, label->font());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// A Japanese line too long for the screen breaks into lines about equally
// long: the last one is never a lone character or two with its closing
// mark, and no line starts with a closing mark.
TEST(AlertLinesTooLong, JapaneseBreaksIntoEvenLines) {
    QtAlerts alerts;
    MessageDialogSpec spec;
    spec.message = QStringLiteral(
        "/Applications/Adobe Illustrator 2024/Adobe Illustrator 2024.app を 12 "
        "個の書類とともに起動できませんでした。もう一度起動するには書類をもう一度開いてください。");
    QStringList lines;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        lines = lineTextsOf(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        box->buttons().first()->click();
    });
    alerts.showDialog(spec);
    ASSERT_GE(lines.size(), 2) << "the line is meant to be too long for the screen";
    EXPECT_GE(lines.last().size() * 3, spec.message.size() / lines.size())
        << qPrintable(lines.join(QLatin1Char('|')));
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QChar(0x3002)) || line.startsWith(QChar(0xFF09)))
            << qPrintable(lines.join(QLatin1Char('|')));
}

} // namespace
