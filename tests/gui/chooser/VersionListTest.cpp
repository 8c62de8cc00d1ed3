// The version list: which rows may open the document, which row is
// selected, and how the Open and Quit buttons follow the selected row.

#include <QApplication>
#include <QFont>
#include <QPainter>

#include "texts/Localized.h"

#include "ChooserFixture.h"

namespace {

// One installed application as the fixture's addIllustrator receives it: the folder name shown in
// column 0 and the version shown in column 1.
struct Installed {
    const char* folder;
    const char* version;
};

// One scenario for OpenableRows. Apps are added in vector order, so the index of each Installed is
// its row index, and the same index is used in openable and selected. The name becomes the gtest
// suffix, so it must be unique and use only letters, digits and underscores.
struct RowCase {
    const char* name;
    std::vector<Installed> installed;
    const char* document;
    // The created version, and below it the compatible (saved) version, as passed to document();
    // an empty text means no version was read.
    const char* created;
    const char* saved;
    // Copied to Preferences::pAllowOpeningInHigherVersion before the chooser opens; lower is
    // likewise copied to pAllowedToOpenInLowerVersion.
    bool higher;
    bool lower;
    // One flag per installed row, in row order, compared with openableRows().
    QList<bool> openable;
    // The row the first fill selects, or -1 when it selects none.
    int selected;
};

// Runs FlagsAndSelection once for each RowCase given to INSTANTIATE_TEST_SUITE_P below.
class OpenableRows : public ChooserFixture, public ::testing::WithParamInterface<RowCase> {};

// Apps and preferences are set up before open(), so the first fill of the list already sees them.
TEST_P(OpenableRows, FlagsAndSelection) {
    const RowCase& c = GetParam();
    for (const Installed& i : c.installed)
        addIllustrator(QLatin1String(i.folder), QLatin1String(i.version));
    Preferences::pAllowOpeningInHigherVersion = c.higher;
    Preferences::pAllowedToOpenInLowerVersion = c.lower;
    open(document(QLatin1String(c.document), QLatin1String(c.created), QLatin1String(c.saved)));

    // Compares the whole list, so an extra or missing row fails as well as a wrong flag.
    EXPECT_EQ(openableRows(), c.openable);
    EXPECT_EQ(list().selectedRowIndex(), c.selected);
}

// Shared by the first six cases. Traced for a 25.2.0 document: with no flags, rows 1 and 2 (both
// major 25) are openable and row 1, the exact match, is selected. Allowing higher versions adds
// row 3 (26.0.0). Allowing lower versions with compatible version 24.1.0 adds row 0 (24.0.0), but
// adds nothing when there is no compatible version. The Beta row (27.0.0) stays closed in all six
// cases. With created 16.0.0 or no version at all, every non-Beta row opens and none is selected.
const std::vector<Installed> kFive = {{"Adobe Illustrator 2020", "24.0.0"},
                                      {"Adobe Illustrator 2021", "25.2.0"},
                                      {"Adobe Illustrator 2021 (25.4)", "25.4.0"},
                                      {"Adobe Illustrator 2022", "26.0.0"},
                                      {"Adobe Illustrator (Beta)", "27.0.0"}};

INSTANTIATE_TEST_SUITE_P(
    Rules, OpenableRows,
    ::testing::Values(
        RowCase{"same_major_only",
                kFive,
                "a.ai",
                "25.2.0",
                "25.2.0",
                false,
                false,
                {false, true, true, false, false},
                1},
        RowCase{"higher_allowed",
                kFive,
                "a.ai",
                "25.2.0",
                "25.2.0",
                true,
                false,
                {false, true, true, true, false},
                1},
        RowCase{"compatible_allowed",
                kFive,
                "a.ai",
                "25.2.0",
                "24.1.0",
                false,
                true,
                {true, true, true, false, false},
                1},
        RowCase{"compatible_allowed_without_compatible_version",
                kFive,
                "a.ai",
                "25.2.0",
                "",
                false,
                true,
                {false, true, true, false, false},
                1},
        RowCase{"older_than_every_installed",
                kFive,
                "a.ai",
                "16.0.0",
                "16.0.0",
                false,
                false,
                {true, true, true, true, false},
                -1},
        RowCase{"version_not_detected",
                kFive,
                "a.ai",
                "",
                "",
                false,
                false,
                {true, true, true, true, false},
                -1},
        RowCase{
            "only_beta_and_prerelease",
            {{"Adobe Illustrator (Beta)", "27.0.0"}, {"Adobe Illustrator (Prerelease)", "28.0.0"}},
            "a.ai",
            "27.0.0",
            "27.0.0",
            true,
            true,
            {false, false},
            -1},
        RowCase{"known_bad_22_is_not_selected",
                {{"Adobe Illustrator CC 2018", "22.0.0"}},
                "a.ai",
                "22.0.0",
                "22.0.0",
                false,
                false,
                {true},
                -1},
        RowCase{"four_part_installed_version_matches",
                {{"Adobe Illustrator 2024", "28.0.0.123"}},
                "a.ai",
                "28.0.0",
                "28.0.0",
                false,
                false,
                {true},
                0},
        RowCase{"two_part_installed_version_never_matches",
                {{"Adobe Illustrator 2024", "28.0"}},
                "a.ai",
                "28.0",
                "28.0",
                false,
                false,
                {true},
                -1},
        RowCase{"four_part_created_version_never_matches",
                {{"Adobe Illustrator 2024", "28.0.0"}},
                "a.ai",
                "28.0.0.1",
                "28.0.0.1",
                false,
                false,
                {true},
                -1},
        RowCase{"22_exception_looks_at_the_whole_text",
                {{"Adobe Illustrator CC 2018", "22.0.0.123"}},
                "a.ai",
                "22.0.0",
                "22.0.0",
                false,
                false,
                {true},
                0},
        RowCase{"later_equal_row_wins",
                {{"Adobe Illustrator 2024", "28.0.0"}, {"Adobe Illustrator 2024 copy", "28.0.0.5"}},
                "a.ai",
                "28.0.0",
                "28.0.0",
                false,
                false,
                {true, true},
                1},
        RowCase{"pdf_rows_before_the_match_are_blocked",
                {{"Adobe Illustrator 2021 (25.0)", "25.0.0"}, {"Adobe Illustrator 2021", "25.2.0"}},
                "a.PDF",
                "25.2.0",
                "25.2.0",
                false,
                false,
                {false, true},
                1},
        RowCase{"pdf_without_exact_match_opens_nowhere",
                {{"Adobe Illustrator 2021 (25.0)", "25.0.0"},
                 {"Adobe Illustrator 2021 (25.1)", "25.1.0"}},
                "a.pdf",
                "25.2.0",
                "25.2.0",
                true,
                true,
                {false, false},
                -1},
        RowCase{"pdf_rows_after_the_match_follow_the_rules",
                {{"Adobe Illustrator 2021", "25.2.0"}, {"Adobe Illustrator 2021 (25.4)", "25.4.0"}},
                "a.pdf",
                "25.2.0",
                "25.2.0",
                false,
                false,
                {true, true},
                0}),
    [](const auto& param) { return std::string(param.param.name); });

// Plain fixture for the non-parameterised version-list tests.
class VersionListTest : public ChooserFixture {};

// Three apps: b and c run, a and c are queued to boot. The state column shows running before
// queued, so c reads "booted".
TEST_F(VersionListTest, RowsShowFolderVersionStateAndRecord) {
    auto a = addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    auto b = addIllustrator(QStringLiteral("Adobe Illustrator 2022"), QStringLiteral("26.0.0"));
    auto c = addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    setRunning(b->appPackege);
    setRunning(c->appPackege);
    // willBootAppClass is a static list on IllustratorApp. The test appends the same AppClassPtr
    // objects the fixture returned, so the window must recognise them by identity.
    IllustratorApp::willBootAppClass.append(a);
    IllustratorApp::willBootAppClass.append(c);
    open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));

    EXPECT_EQ(column(0), QStringList({QStringLiteral("Adobe Illustrator 2021"),
                                      QStringLiteral("Adobe Illustrator 2022"),
                                      QStringLiteral("Adobe Illustrator 2024")}));
    EXPECT_EQ(column(1), QStringList({QStringLiteral("25.2.0"), QStringLiteral("26.0.0"),
                                      QStringLiteral("28.0.0")}));
    // Running wins over "will boot".
    EXPECT_EQ(column(2), QStringList({QStringLiteral("will boot"), QStringLiteral("booted"),
                                      QStringLiteral("booted")}));
    EXPECT_EQ(list().cellTagAt(1, 0).value<IllustratorApp::AppClassPtr>(),
              b); // the shared record, not a copy
    // The version and state columns are centred; the folder column's alignment is not checked
    // here.
    EXPECT_EQ(list().columnAlignmentAt(1), Qt::AlignHCenter);
    EXPECT_EQ(list().columnAlignmentAt(2), Qt::AlignHCenter);
}

// The chooser reads the record it was given when it fills, not a copy made at open(). Clearing
// IsIllustratorFile on fc and then ticking CheckBox1, which refills, therefore empties the list.
// The check box still stores its setting.
TEST_F(VersionListTest, NotAnIllustratorFileLeavesTheListEmpty) {
    addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    FileClassPtr fc = document(QStringLiteral("a.ai"), QStringLiteral("25.2.0"));
    InfoWindow& w = open(fc);
    ASSERT_EQ(list().rowCount(), 1);
    fc->IsIllustratorFile = false;
    w.CheckBox1()->setChecked(true);
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_TRUE(Preferences::pAllowOpeningInHigherVersion);
}

// For a 25.2.0 document, row 0 (24.0.0) cannot open and row 1 is the selected match.
// Listbox1_PaintCellText returns false in both cases. For row 0 it only switches the pen to grey
// 153. The pen is reset to black before each call, so grey left over from the first call cannot
// make the second check pass.
TEST_F(VersionListTest, GreyTextForRowsThatCannotOpen) {
    addIllustrator(QStringLiteral("Adobe Illustrator 2020"), QStringLiteral("24.0.0"));
    addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter g(&image);
    g.setPen(Qt::black);
    EXPECT_FALSE(w.Listbox1_PaintCellText(g, 0, 2, 0, 0));
    EXPECT_EQ(g.pen().color(), QColor(153, 153, 153));
    g.setPen(Qt::black);
    EXPECT_FALSE(w.Listbox1_PaintCellText(g, 1, 0, 0, 0)); // selected and openable
    EXPECT_EQ(g.pen().color(), QColor(Qt::black));
}

// How each field is used: running calls setRunning; willBoot queues the app to boot; openable
// picks document version 28.0.0 (matches the one installed app) or 29.0.0 (no matching major);
// quitDefault sets pActivateTheQuitButton; japanese installs the translator before open(). The
// rest are the expected caption, enabled state and pixel size of each button.
struct ButtonCase {
    const char* name;
    bool running;
    bool willBoot;
    bool openable;
    bool quitDefault;
    bool japanese;
    const char* openCaption;
    bool openEnabled;
    int openPixelSize; // -1: the standard font
    const char* quitCaption;
    bool quitEnabled;
    int quitPixelSize;
};

class ButtonFollowUp : public ChooserFixture, public ::testing::WithParamInterface<ButtonCase> {};

// The translator is installed before the chooser is built, so its captions come out in Japanese.
TEST_P(ButtonFollowUp, CaptionsEnablingFontAndDefault) {
    const ButtonCase& c = GetParam();
    if (c.japanese) {
        ASSERT_TRUE(Texts::installTranslator(QLocale(QLocale::Japanese, QLocale::Japan)));
    }
    auto app = addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    if (c.running)
        setRunning(app->appPackege);
    if (c.willBoot)
        IllustratorApp::willBootAppClass.append(app);
    Preferences::pActivateTheQuitButton = c.quitDefault;
    InfoWindow& w = open(document(QStringLiteral("a.ai"), c.openable ? QStringLiteral("28.0.0")
                                                                     : QStringLiteral("29.0.0")));
    // Selecting row 0 explicitly makes the buttons follow that row even in the 29.0.0 case, where
    // the fill might select nothing.
    list().setSelectedRowIndex(0);

    // QFont::pixelSize() returns -1 for a font sized in points, so -1 in the table is compared
    // with whatever the application font reports.
    const QFont standard = QApplication::font();
    EXPECT_EQ(w.OpenButton()->text(), QString::fromUtf8(c.openCaption));
    EXPECT_EQ(w.OpenButton()->isEnabled(), c.openEnabled);
    EXPECT_EQ(w.OpenButton()->font().pixelSize(),
              c.openPixelSize == -1 ? standard.pixelSize() : c.openPixelSize);
    // When the table holds "*cancel boot*", the expected Quit caption is Localized::kCancelBoot()
    // in the current language rather than that literal text.
    const QString quitCaption = QString::fromUtf8(c.quitCaption) == QStringLiteral("*cancel boot*")
                                    ? Localized::kCancelBoot()
                                    : QString::fromUtf8(c.quitCaption);
    EXPECT_EQ(w.QuitButton()->text(), quitCaption);
    EXPECT_EQ(w.QuitButton()->isEnabled(), c.quitEnabled);
    EXPECT_EQ(w.QuitButton()->font().pixelSize(),
              c.quitPixelSize == -1 ? standard.pixelSize() : c.quitPixelSize);
    // Exactly one of the two buttons is the default, chosen by pActivateTheQuitButton, even when
    // that button is disabled.
    EXPECT_EQ(w.QuitButton()->isDefault(), c.quitDefault);
    EXPECT_EQ(w.OpenButton()->isDefault(), !c.quitDefault);
}

// Traced: an idle openable row gives "Open with 2024" at 12 px and a disabled "Quit". When the app
// runs, Quit reads "Quit 2024" and is enabled. When it runs but the document cannot open, both
// buttons are disabled and read "Open" and "Quit" in the standard font. Queued to boot gives
// "Cancel Boot", but running takes precedence. In Japanese the Open caption keeps the standard
// font while the Cancel Boot caption is set to 12 px.
INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonFollowUp,
    ::testing::Values(ButtonCase{"idle", false, false, true, false, false, "Open with 2024", true,
                                 12, "Quit", false, -1},
                      ButtonCase{"running", true, false, true, false, false, "Open with 2024", true,
                                 12, "Quit 2024", true, -1},
                      ButtonCase{"running_not_openable", true, false, false, false, false, "Open",
                                 false, -1, "Quit", false, -1},
                      ButtonCase{"will_boot", false, true, true, false, false, "Open with 2024",
                                 true, 12, "Cancel Boot", true, -1},
                      ButtonCase{"will_boot_and_running", true, true, true, false, false,
                                 "Open with 2024", true, 12, "Quit 2024", true, -1},
                      ButtonCase{"quit_default_even_disabled", false, false, true, true, false,
                                 "Open with 2024", true, 12, "Quit", false, -1},
                      ButtonCase{"japanese_running", true, false, true, false, true, "2024 で開く",
                                 true, -1, "2024 を終了", true, -1},
                      ButtonCase{"japanese_will_boot", false, true, true, false, true,
                                 "2024 で開く", true, -1, "*cancel boot*", true, 12}),
    [](const auto& param) { return std::string(param.param.name); });

// A 22.0.0 document with only 28.0.0 installed selects no row. Open then stays the default,
// disabled, even though pActivateTheQuitButton asks for Quit.
TEST_F(VersionListTest, NoSelectionLeavesOpenTheDefaultButton) {
    addIllustrator(QStringLiteral("Adobe Illustrator 2024"), QStringLiteral("28.0.0"));
    Preferences::pActivateTheQuitButton = true;
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("22.0.0")));
    EXPECT_EQ(list().selectedRowIndex(), -1);
    EXPECT_TRUE(w.OpenButton()->isDefault());
    EXPECT_FALSE(w.QuitButton()->isDefault());
    EXPECT_FALSE(w.OpenButton()->isEnabled());
}

// Ticking CheckBox1 stores the higher-version setting and refills: row 1 (26.0.0) becomes openable
// and the selection returns to the match. CheckBox3 stores its setting without a refill, so the
// row chosen by hand stays and Quit becomes the default. For CheckBox2 only the stored setting is
// checked.
TEST_F(VersionListTest, CheckBoxesStoreTheSettingsAndRefill) {
    addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    addIllustrator(QStringLiteral("Adobe Illustrator 2022"), QStringLiteral("26.0.0"));
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    list().setSelectedRowIndex(1);

    w.CheckBox1()->setChecked(true);
    EXPECT_TRUE(Preferences::pAllowOpeningInHigherVersion);
    EXPECT_EQ(openableRows(), QList<bool>({true, true}));
    EXPECT_EQ(list().selectedRowIndex(), 0); // the match row again

    list().setSelectedRowIndex(1);
    w.CheckBox3()->setChecked(true);
    EXPECT_TRUE(Preferences::pActivateTheQuitButton);
    EXPECT_EQ(list().selectedRowIndex(), 1); // not refilled
    EXPECT_TRUE(w.QuitButton()->isDefault());

    w.CheckBox2()->setChecked(true);
    EXPECT_TRUE(Preferences::pAllowedToOpenInLowerVersion);
}

// Listbox1_CellPressed returns false and sets the buttons for the pressed row before the selection
// moves. Pressing row 0 therefore disables Open while row 1 is still selected.
TEST_F(VersionListTest, PressOnAnotherRowUpdatesTheButtonsFirst) {
    addIllustrator(QStringLiteral("Adobe Illustrator 2020"), QStringLiteral("24.0.0"));
    addIllustrator(QStringLiteral("Adobe Illustrator 2021"), QStringLiteral("25.2.0"));
    InfoWindow& w = open(document(QStringLiteral("a.ai"), QStringLiteral("25.2.0")));
    ASSERT_TRUE(w.OpenButton()->isEnabled());
    EXPECT_FALSE(w.Listbox1_CellPressed(0, 0, 1, 1));
    EXPECT_FALSE(w.OpenButton()->isEnabled()); // row 0 cannot open; selection still row 1
    EXPECT_EQ(list().selectedRowIndex(), 1);
}

// Every Photoshop row can open, and the running one is selected, with both captions naming it.
// After it stops, setListAppALLPhotoshop refills with no selection, and selecting the idle row
// leaves Quit disabled.
TEST_F(VersionListTest, PhotoshopListSelectsTheLastRunningVersion) {
    auto older = addPhotoshop(QStringLiteral("Adobe Photoshop 2023"), QStringLiteral("24.0.0"));
    addPhotoshop(QStringLiteral("Adobe Photoshop 2024"), QStringLiteral("25.0.0"));
    setRunning(older->appPackege);
    InfoWindow& w = open(photoshopDocument(QStringLiteral("p.psd")));
    EXPECT_EQ(openableRows(), QList<bool>({true, true}));
    EXPECT_EQ(list().selectedRowIndex(), 0);
    EXPECT_EQ(w.QuitButton()->text(), QStringLiteral("Quit 2023"));
    EXPECT_EQ(w.OpenButton()->text(), QStringLiteral("Open with 2023"));

    setRunning(older->appPackege, false);
    w.setListAppALLPhotoshop();
    EXPECT_EQ(list().selectedRowIndex(), -1);
    list().setSelectedRowIndex(1);
    EXPECT_FALSE(w.QuitButton()->isEnabled());
}

} // namespace
