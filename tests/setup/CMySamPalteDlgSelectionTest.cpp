/*
 * Drives the plate with simulated mouse and keyboard input, or through its own selection calls,
 * and checks three results: which wells are selected, which headers are marked and what the parent
 * is told. Wells are numbered row * 12 + column, and expected selections are sets of those
 * numbers. Most tests follow one cycle: set a starting state, clear the recorded messages, act,
 * pump the queue, then compare. The pump matters because a notification may still be queued when
 * the call that caused it returns. Hit testing is checked separately, since gestures depend on how
 * a point maps to a row and column.
 */
#include "PlateTestSupport.h"

#include "platform/CDialog.h"

#include <functional>
#include <string>

namespace {

// Builds the set of wells in a rectangle, both corners included. Range(1, 0, 1, 11) is row B,
// wells 12 to 23; Range(0, 4, 7, 4) is column 5, wells 4, 16 and so on up to 88. The first corner
// must be the upper left one, otherwise the loops do not run and the set is empty.
std::set<int> Range(int row1, int col1, int row2, int col2)
{
    std::set<int> wells;
    for (int row = row1; row <= row2; ++row) {
        for (int col = col1; col <= col2; ++col) {
            wells.insert(row * 12 + col);
        }
    }
    return wells;
}

// The first set is taken by value, so adding to it leaves the caller's set alone. Wells present in
// both sets count once.
std::set<int> Join(std::set<int> a, const std::set<int>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

// A gesture on a plate that starts with a given selection: the wells it ends with and the number
// of selection messages its parent gets.
TEST_F(PlateTest, MouseGesturesSelectWellsAndTellTheParent)
{
    using Gesture = std::function<void(CMySamPalteDlg&)>;
    // Returns the click as a function to be run later, when the case loop has prepared the plate.
    // The point and the flag are captured by value because the parameters are gone by then.
    const auto click = [](CPoint at, bool ctrl = false) {
        return Gesture([at, ctrl](CMySamPalteDlg& plate) {
            if (ctrl) {
                UiTestKit::KeyDown(VK_CONTROL);
            }
            UiTestKit::Click(&plate, at);
            // Ctrl has to be released here, or the next gesture in the table would run with the
            // key still held.
            if (ctrl) {
                UiTestKit::KeyUp(VK_CONTROL);
            }
        });
    };
    // Drags from one point to another with an extra stop halfway, so the band passes through an
    // intermediate size before its final one. The cases still expect at most one message for the
    // whole drag. Ctrl is held from before the press until after the release.
    const auto band = [](CPoint from, CPoint to, bool ctrl = false) {
        return Gesture([from, to, ctrl](CMySamPalteDlg& plate) {
            if (ctrl) {
                UiTestKit::KeyDown(VK_CONTROL);
            }
            UiTestKit::LButtonDown(&plate, from);
            UiTestKit::MouseMove(&plate, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
            UiTestKit::MouseMove(&plate, to);
            UiTestKit::LButtonUp(&plate, to);
            if (ctrl) {
                UiTestKit::KeyUp(VK_CONTROL);
            }
        });
    };
    // The strip between the last row and the wells area's end (the plate below is 7 pixels
    // higher than its rows, see BandReleasedBelowTheLastRowReachesRowA).
    struct Case
    {
        const char* name;
        std::set<int> before;
        Gesture gesture;
        // The complete selection expected afterwards, so a well that should have been dropped
        // fails the case just as a missing one does.
        std::set<int> after;
        int messages;
    };
    // Without Ctrl a gesture replaces the selection; with Ctrl it adds to it or toggles a well. A
    // click reports even when the selection ends up the same, while a band that changes nothing
    // stays silent. For the band dragged out of the plate, the end point is held to the last row
    // and column, which leaves wells 82, 83, 94 and 95.
    const Case cases[] = {
        {"click selects that well alone", {Index(1, 1), Index(5, 5)}, click(Well(2, 2)), {Index(2, 2)}, 1},
        {"click on the only selected well still tells", {Index(2, 2)}, click(Well(2, 2)), {Index(2, 2)}, 1},
        {"ctrl-click adds a well", {Index(2, 2)}, click(Well(3, 3), true), {Index(2, 2), Index(3, 3)}, 1},
        {"ctrl-click removes a well", {Index(2, 2), Index(3, 3)}, click(Well(2, 2), true), {Index(3, 3)}, 1},
        {"row header selects the row alone", {Index(0, 0)}, click(RowHeader(1)), Range(1, 0, 1, 11), 1},
        {"ctrl with a row header adds the row",
         {Index(0, 0)},
         click(RowHeader(1), true),
         Join({Index(0, 0)}, Range(1, 0, 1, 11)),
         1},
        {"column header selects the column alone",
         {Index(0, 0)},
         click(ColumnHeader(4)),
         Range(0, 4, 7, 4),
         1},
        {"ctrl with a column header adds the column",
         {Index(0, 0)},
         click(ColumnHeader(4), true),
         Join({Index(0, 0)}, Range(0, 4, 7, 4)),
         1},
        {"corner selects everything", {Index(0, 0)}, click(Corner()), Range(0, 0, 7, 11), 1},
        {"corner clears a full plate", Range(0, 0, 7, 11), click(Corner()), {}, 1},
        {"band from C3 up to A1", {Index(7, 7)}, band(Well(2, 2), Well(0, 0)), Range(0, 0, 2, 2), 1},
        {"band down and right", {}, band(Well(4, 6), Well(5, 9)), Range(4, 6, 5, 9), 1},
        {"ctrl band adds to the selection",
         {Index(7, 7)},
         band(Well(0, 0), Well(1, 1), true),
         Join({Index(7, 7)}, Range(0, 0, 1, 1)),
         1},
        {"band over what is already selected changes nothing", Range(0, 0, 1, 1),
         band(Well(0, 0), Well(1, 1)), Range(0, 0, 1, 1), 0},
        {"band dragged out of the plate stops at its edge",
         {},
         band(Well(6, 10), CPoint(kWidth + 15, kHeight + 15)),
         Range(6, 10, 7, 11),
         1},
        {"right button selects nothing",
         {Index(0, 0)},
         [](CMySamPalteDlg& plate) {
             UiTestKit::RButtonDown(&plate, Well(3, 3));
             UiTestKit::RButtonUp(&plate, Well(3, 3));
         },
         {Index(0, 0)},
         0},
        {"second click of a ctrl double click toggles nothing",
         {},
         [](CMySamPalteDlg& plate) {
             // The first click of the pair toggles well 39 on. If the second one counted as
             // another Ctrl click, it would toggle the well off again and send a second message.
             UiTestKit::KeyDown(VK_CONTROL);
             UiTestKit::DoubleClick(&plate, Well(3, 3));
             UiTestKit::KeyUp(VK_CONTROL);
         },
         {Index(3, 3)},
         1},
        {"click on the frame outside the wells does nothing",
         {Index(0, 0)},
         click(CPoint(kWidth - 1, 5)),
         {Index(0, 0)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting selection is set by a call that sends no message. It is asserted because
        // the expected result means nothing from a different start.
        ASSERT_EQ(plate.SetSelectedWells(std::vector<int>(c.before.begin(), c.before.end())), 0);
        // Pumping before the clear keeps anything still queued from an earlier case out of this
        // case's count.
        UiTestKit::Pump();
        host.messages.clear();
        c.gesture(plate);
        UiTestKit::Pump();
        EXPECT_EQ(Selected(), c.after);
        EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), c.messages);
        // The total must equal the selection count, so a message of another kind fails the case
        // too.
        EXPECT_EQ(host.messages.size(), static_cast<size_t>(c.messages));
    }
}

TEST_F(PlateTest, HeaderMarksFollowTheSelection)
{
    // Ctrl stays down over both clicks, so the second adds well 67 (row 5, column 7) to well 27
    // (row 2, column 3) instead of replacing it.
    UiTestKit::KeyDown(VK_CONTROL);
    UiTestKit::Click(&plate, Well(2, 3));
    UiTestKit::Click(&plate, Well(5, 7));
    UiTestKit::KeyUp(VK_CONTROL);
    // One selected well is enough to mark its row and column headers; the whole row or column need
    // not be selected.
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(plate.GetBeRowMarked(row), row == 2 || row == 5) << row;
    }
    for (int col = 0; col < 12; ++col) {
        EXPECT_EQ(plate.GetBeColumnMarked(col), col == 3 || col == 7) << col;
    }
    EXPECT_FALSE(plate.GetBeAllSelected());
    UiTestKit::Click(&plate, Corner());
    EXPECT_TRUE(plate.GetBeAllSelected());

    // Turning single-click select on keeps only the first marked row header.
    plate.SetSelectedWells({Index(2, 3), Index(5, 7)});
    plate.EnableSingleClickSelect();
    EXPECT_TRUE(plate.GetBeRowMarked(2));
    EXPECT_FALSE(plate.GetBeRowMarked(5));
    // Column 7 was marked by the well in row 5. Its mark stays although that row's header has lost
    // its own, so only row marks are reduced here.
    EXPECT_TRUE(plate.GetBeColumnMarked(7));
}

// The rows do not fill the plate's height: 7 pixels are left below the last row.
TEST_F(PlateTest, BandReleasedBelowTheLastRowReachesRowA)
{
    plate.MoveWindow(0, 0, kWidth, kHeight + 7);
    UiTestKit::Pump();
    // Guards the premise of this test: the release point must lie in the strip that belongs to no
    // row. Should the rows grow to fill the height, the band below would test something else.
    ASSERT_EQ(plate.PlateHitTest(CPoint(Well(0, 0).x, kHeight + 3)).nRow, -1);
    UiTestKit::LButtonDown(&plate, Well(2, 2));
    UiTestKit::MouseMove(&plate, CPoint(Well(0, 4).x, kHeight + 3));
    UiTestKit::LButtonUp(&plate, CPoint(Well(0, 4).x, kHeight + 3));
    // The release point has row -1, and the band treats it as row 0. Started in row 2, it
    // therefore runs upwards over rows 0 to 2 instead of down to row 7; columns 2 to 4 follow the
    // pointer as usual.
    EXPECT_EQ(Selected(), Range(0, 2, 2, 4));
}

TEST_F(PlateTest, HitTestNamesEveryPartOfThePlate)
{
    struct Case
    {
        CPoint at;
        int code;
        int row;
        int col;
    };
    // A part of the plate that has no row or no column reports -1 for it: a row header has only a
    // row, the corner has neither. The plate's right edge is exclusive, so x = kWidth is already
    // outside, while kWidth - 2 still falls in the last column.
    const Case cases[] = {
        {Corner(), tagHitInfo::HIT_CORNER, -1, -1},
        {RowHeader(7), tagHitInfo::HIT_ROW_HEADER, 7, -1},
        {ColumnHeader(11), tagHitInfo::HIT_COLUMN_HEADER, -1, 11},
        {Well(3, 5), tagHitInfo::HIT_CELLS, 3, 5},
        {CPoint(kWidth - 2, Well(3, 0).y), tagHitInfo::HIT_CELLS, 3,
         11}, // SetRowCount gave column 12 the rest
        {CPoint(-1, 10), tagHitInfo::HIT_NOWHERE, -1, -1},
        {CPoint(kWidth, 10), tagHitInfo::HIT_NOWHERE, -1, -1},
    };
    for (const Case& c : cases) {
        const tagHitInfo hit = plate.PlateHitTest(c.at);
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        EXPECT_EQ(hit.nCode, c.code);
        EXPECT_EQ(hit.nRow, c.row);
        EXPECT_EQ(hit.nCol, c.col);
    }
    // A resize leaves the remainder of the division empty: right of column 12 is no column.
    plate.MoveWindow(0, 0, kWidth + 11, kHeight);
    const tagHitInfo beyond = plate.PlateHitTest(CPoint(kWidth + 9, Well(3, 0).y));
    EXPECT_EQ(beyond.nCode, tagHitInfo::HIT_CELLS);
    EXPECT_EQ(beyond.nRow, 3);
    // HIT_CELLS alone does not promise a well. Code that turns a hit into a well number must check
    // both row and column for -1 first.
    EXPECT_EQ(beyond.nCol, -1);
}

TEST_F(PlateTest, DisabledMouseSelectsNothing)
{
    // The switch has to stop clicks on the corner as well as on wells, because the corner selects
    // the whole plate by its own route.
    plate.m_bMouseEnabled = FALSE;
    UiTestKit::Click(&plate, Well(1, 1));
    UiTestKit::Click(&plate, Corner());
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PlateTest, SelectionOperationsNotifyOnlyWhereTheyShould)
{
    // SetSelectedWells is the hosts' own choice: no message, wells outside the plate skipped.
    EXPECT_EQ(plate.SetSelectedWells({-1, 3, 96, 200, 5}), 0);
    UiTestKit::Pump();
    EXPECT_EQ(Selected(), (std::set<int>{3, 5}));
    // Wells 3 and 5 both lie in row 0, so its header is marked even though the selection was set
    // by a call and not by the mouse.
    EXPECT_TRUE(plate.GetBeRowMarked(0));
    EXPECT_TRUE(host.messages.empty());

    // A partial selection cleared by SetAllSelected must still reach the host.
    plate.SetAllSelected(0, TRUE);
    UiTestKit::Pump();
    EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), 1);
    // Nothing is selected any more, so this second clear has nothing to report and the count stays
    // at 1.
    plate.SetAllSelected(0, TRUE);
    UiTestKit::Pump();
    EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), 1);

    // SelectAll sends at once, and only when something was not selected.
    host.messages.clear();
    plate.SelectAll();
    // Counted without pumping first, so a message that was merely queued would not be seen here.
    EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), 1);
    EXPECT_TRUE(plate.GetBeAllSelected());
    plate.SelectAll();
    // The pump is needed to prove the absence of a message: one left in the queue would otherwise
    // go unnoticed.
    UiTestKit::Pump();
    EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), 1);

    std::vector<int> flags;
    // Yields one entry per well, selected or not, unlike CollectSelectedWells, which yields well
    // numbers.
    plate.GetSelectionFlags(flags);
    EXPECT_EQ(flags, std::vector<int>(96, 1));

    // Without notification nothing is told.
    plate.m_bNotifyParent = FALSE;
    host.messages.clear();
    plate.SetAllSelected(0, TRUE);
    UiTestKit::Click(&plate, Well(0, 0));
    UiTestKit::Pump();
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PlateTest, ClearAllWellsEmptiesEveryWellAndTellsWhenASelectionGoes)
{
    std::vector<CTubeInfo> records = Records({1, 2, 3, 4, 5});
    ASSERT_EQ(plate.SetTubes(Pointers(records), FALSE), 0);
    // The second pass runs on a plate that is already empty and has no selection. The call still
    // returns 0, but it is silent, so the message depends on the selection and not on the records.
    for (const bool withSelection : {true, false}) {
        SCOPED_TRACE(withSelection);
        plate.SetSelectedWells(withSelection ? std::vector<int>{2} : std::vector<int>{});
        host.messages.clear();
        EXPECT_EQ(plate.ClearAllWells(), 0);
        UiTestKit::Pump();
        EXPECT_EQ(host.Count(CMySamPalteDlg::kSelectionChanged), withSelection ? 1 : 0);
        std::vector<int> types;
        plate.GetSampleTypes(types);
        EXPECT_EQ(types, std::vector<int>(96, 0));
        // Clearing the whole plate drops the selection too, whereas ClearSelectedWells keeps it.
        EXPECT_TRUE(Selected().empty());
    }
}

TEST_F(PlateTest, DeleteKeyGoesToTheParentOrClearsTheSelectedSamples)
{
    struct Case
    {
        const char* name;
        BOOL ignored;
        BOOL parentHandles;
        int deleteMessages;
        int typeOfSelectedWellAfter;
    };
    // The three outcomes exclude one another: nothing happens, the parent is asked and the plate
    // leaves its records alone, or the plate resets the selected wells itself without asking.
    const Case cases[] = {
        {"read-only plate", TRUE, FALSE, 0, SAMPLE_TYPE_UNKNOWN},
        {"parent deletes", FALSE, TRUE, 1, SAMPLE_TYPE_UNKNOWN},
        {"plate clears its selected samples", FALSE, FALSE, 0, SAMPLE_TYPE_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All 96 wells are filled anew for each case, since the last case clears one of them.
        std::vector<CTubeInfo> records = Records(std::vector<int>(96, SAMPLE_TYPE_UNKNOWN));
        records[4].SetSampleName(u"S4");
        records[4].SetTubeLabel(u"keep");
        plate.SetTubes(Pointers(records), FALSE);
        plate.m_bIgnoreDelete = c.ignored;
        plate.m_bParentHandlesDelete = c.parentHandles;
        UiTestKit::Click(&plate, Well(0, 4));
        host.messages.clear();
        UiTestKit::PressKey(VK_DELETE);
        EXPECT_EQ(host.Count(CMySamPalteDlg::kDeleteRequested), c.deleteMessages);
        CTubeInfo well;
        plate.GetTubeCopy(4, well);
        EXPECT_EQ(well.GetSampleType(), c.typeOfSelectedWellAfter);
        EXPECT_EQ(well.m_strTubeLabel, CString(u"keep")); // a sample reset keeps the label
        // Well 5 is a neighbour that was not selected, so its type must survive in all three
        // cases.
        CTubeInfo other;
        plate.GetTubeCopy(5, other);
        EXPECT_EQ(other.GetSampleType(), SAMPLE_TYPE_UNKNOWN);
        EXPECT_EQ(Selected(), std::set<int>{4}); // flags stay
    }
}

// A focused plate swallows Esc, so the page around it does not close.
TEST_F(PlateTest, EscapeOnAFocusedPlateDoesNotCloseItsDialog)
{
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(130, nullptr));
    dialog.MoveWindow(0, 0, kWidth, kHeight);
    dialog.ShowWindow(SW_SHOW);
    CMySamPalteDlg inDialog;
    ASSERT_TRUE(inDialog.Create(CMySamPalteDlg::kTemplateId, &dialog));
    inDialog.MoveWindow(0, 0, kWidth, kHeight);
    inDialog.ShowWindow(SW_SHOW);
    // Creates the wells, so that the click below lands on one.
    inDialog.SetRowCount(8);
    UiTestKit::Click(&inDialog, Well(1, 1));
    UiTestKit::PressKey(VK_ESCAPE);
    // Esc normally cancels a Windows dialog, so a key that got past the plate would show here as
    // an ended dialog.
    EXPECT_FALSE(dialog.HasEnded());
    inDialog.SendMessage(CMySamPalteDlg::kEditorEnter);
    // The child goes before the dialog that is its parent, so its window is not taken down along
    // with the parent's.
    inDialog.DestroyWindow();
    dialog.DestroyWindow();
}
