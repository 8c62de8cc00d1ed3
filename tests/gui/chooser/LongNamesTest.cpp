// Names too long for their place lose their middle (the file name) or their
// end (a version's folder) to "…", never part of a letter; the whole path
// is the tooltip. Names are shown as written, never read as markup.

#include <QFontMetrics>
#include <QLabel>

#include "ChooserFixture.h"

namespace {

class LongNamesTest : public ChooserFixture {};

struct NameCase {
    const char* name;
    bool shortened;
};

TEST_F(LongNamesTest, FileNameFitsItsLabelWithTheWholePathAsTooltip) {
    const NameCase cases[] = {
        {"a.ai", false},
        {"A document with a rather long name that will never fit in the window at all.ai", true},
        {"長い日本語のファイル名はウィンドウに収まらないので途中を省略して表示します.ai", true},
        {"<b>Bold & <i>tags.ai", false},
    };
    for (const NameCase& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        FileClassPtr fc = document(name, QStringLiteral("28.0.0"));
        InfoWindow& w = open(fc);
        QLabel* label = w.LabelFileName();
        const QString shown = label->text();

        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown),
                  label->contentsRect().width());
        if (c.shortened) {
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QStringLiteral(".ai")));
            EXPECT_TRUE(shown.startsWith(name.left(2)));
        } else {
            EXPECT_EQ(shown, name);
        }
        // The tooltip is the whole path, written as text.
        const QString tip = label->toolTip();
        EXPECT_TRUE(tip.contains(fc->File.absoluteFilePath().toHtmlEscaped())) << tip.toStdString();
        EXPECT_FALSE(tip.contains(QStringLiteral("<b>")));
    }
}

TEST_F(LongNamesTest, VersionRowsShowTheFolderNameAndNothingMore) {
    addIllustrator(
        QStringLiteral("Adobe Illustrator 2024 with a folder name far too long for its column"),
        QStringLiteral("28.0.0"));
    addIllustrator(QStringLiteral("Adobe Illustrator <b>2025"), QStringLiteral("29.0.0"));
    open(document(QStringLiteral("a.ai"), QStringLiteral("28.0.0")));

    EXPECT_EQ(list().cellTextAt(1, 0), QStringLiteral("Adobe Illustrator <b>2025"));
    for (int row = 0; row < list().rowCount(); ++row)
        EXPECT_TRUE(list().item(row, 0)->toolTip().isEmpty()) << "no bundle path on the row";
    EXPECT_EQ(list().textElideMode(), Qt::ElideRight);
}

} // namespace
