/*
 * Runs the real program from log-in to shut-down inside a test, with simulated mouse and keyboard
 * input and a clock the test controls. RunProgram queues one dispatcher per expected dialog;
 * Dispatch tells the dialogs apart by type, logs in, waits out the start page, answers message
 * boxes, and gives the main window to the test's day and other pop-ups to answers queued
 * beforehand. The day then acts through the helpers for clicking, typing and choosing. An answer
 * must be queued before the click that opens its dialog. Sleeping moves the clock during start-up
 * and shut-down, but not during the day unless the day asks for it.
 */
#include "UserDayTestKit.h"

#include "controls/CMyNewCb.h"
#include "external/cyclonix/CTubeInfo.h"
#include "external/language/CLanguageInfo.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "setup/CInstrumentInfoDlg.h"
#include "setup/CProcSetDlg.h"
#include "setup/SampleTypeTables.h"
#include "shell/CAmploraApp.h"
#include "shell/CAmploraDlg.h"
#include "shell/CStartPageDlg.h"
#include "shell/CUserLoginDlg.h"
#include "simple/CVexaIvdDlg.h"
#include "workspace/CMiddleDlg.h"
#include "workspace/CMySegEditDlg.h"
#include "workspace/tagSegHitInfo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <typeinfo>

namespace fs = std::filesystem;

namespace {
// Far more than a day opens; unused ones are dropped at the end.
constexpr int kDispatcherAnswers = 400;
constexpr const char16_t* kPassword = u"580739";
} // namespace

void UserDayTest::SetUp()
{
    // The folder and its path come first, because the files below are placed in them.
    m_folder = std::make_unique<ProgramFolderScope>();
    m_programPath = m_folder->Path().string();
    m_useClock = std::make_unique<CClockOverride>(clock);
    ::setenv("XDG_RUNTIME_DIR", File("").c_str(), 1);
    fs::create_directories(File("language"));
    // A copy, so changes to it stay in the test's folder. The pictures below are only linked, so a
    // write through that link would reach the program's own directory.
    fs::copy_file(std::string(AMPLORA_PROGRAM_DIR) + "/language/language.xlsx",
                  File("language/language.xlsx"));
    fs::create_directory_symlink(std::string(AMPLORA_PROGRAM_DIR) + "/BkPic", File("BkPic"));
    UiTestKit::Start();
    UiTestKit::Reset();
    // A fixed screen keeps window layouts, and so click positions, the same on every machine; the
    // work area leaves out the bottom 50 pixels.
    SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
}

// Moves the program and the test's paths to another folder. SetUp's language file and picture link
// are not repeated here, so that folder must bring its own, and m_folder still owns only the first
// one.
void UserDayTest::UseProgramFolder(const std::string& path)
{
    m_programPath = path;
    SetProgramFolderForTesting(Folder());
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}

void UserDayTest::TearDown()
{
    SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    // Checked before Reset, so a problem that arose after RunProgram's own check still fails the
    // test.
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    UiTestKit::Reset();
    m_useClock.reset();
    m_folder.reset();
}

// Writes the simulator's settings. Wells count from 0 here but from 1 in the file: well 12 holding
// 1e5, 0, 1e4, 0, 0 copies becomes "Well13=100000,0,10000,0,0". Wells not passed in get no line.
void UserDayTest::WriteInstrumentPlate(const std::vector<SimWell>& wells,
                                       const std::vector<double>& meltTemperatures)
{
    std::ofstream ini(File("Devora.ini"));
    ini << "[Simulator]\nEnabled=1\nName=Amplora-Sim\nSerialNumber=SIM000001\nSeed=7\n"
           "[Plate]\nDefaultPlate=0\n";
    for (const SimWell& well : wells) {
        ini << "Well" << well.well + 1 << "=";
        for (int channel = 0; channel < 5; ++channel) {
            ini << (channel > 0 ? "," : "") << well.copies[channel];
        }
        ini << "\n";
    }
    ini << "MeltTemperatures=";
    for (size_t i = 0; i < meltTemperatures.size(); ++i) {
        ini << (i > 0 ? "," : "") << meltTemperatures[i];
    }
    ini << "\n";
}

void UserDayTest::WriteLisAddress(int port)
{
    fs::create_directories(File("System"));
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // next one is begun.
    std::ofstream(File("System/LisSet.ini")) << "[LIS]\nIpAddr=127.0.0.1\nPort=" << port << "\n";
    // The LIS address is read with temporary.set only: a program that ran before has one.
    std::ofstream settings(File("temporary.set"), std::ios::binary);
    const char verticalExport[4] = {1, 0, 0, 0};
    settings.write(verticalExport, sizeof verticalExport);
}

// Must be called before RunProgram, since Dispatch reads the flag when the start page is done.
// Without it, sleeps keep moving the clock until the main window shows. The flag is not cleared
// after a run.
void UserDayTest::HoldClockAfterStartPage()
{
    m_holdClockAfterStartPage = true;
}

// The whole day happens inside InitInstance: each dialog the program opens there is passed to
// Dispatch, and the call returns once they have ended. The result is InitInstance's own.
BOOL UserDayTest::RunProgram(const CString& user, std::function<void(CDialog&)> day)
{
    m_user = user;
    m_day = std::move(day);
    m_mainWindow = nullptr;
    UiTestKit::Reset();
    // Each dialog uses up one answer, message boxes included, so the number queued limits how many
    // dialogs one run can open.
    for (int i = 0; i < kDispatcherAnswers; ++i) {
        UiTestKit::AnswerDialog([this](CDialog& dialog) { Dispatch(dialog); });
    }
    clock.SetAdvanceOnSleep(true);
    const BOOL started = theApp.InitInstance();
    theApp.ExitInstance();
    EXPECT_TRUE(m_day == nullptr) << "the main window never showed";
    EXPECT_TRUE(m_popups.empty()) << "a queued pop-up never came";
    // Leftovers must not answer the dialogs of a later run in the same test. Unused pop-up answers
    // have already failed the test above; unused box answers are dropped silently.
    m_popups.clear();
    m_boxAnswers.clear();
    EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    UiTestKit::Reset();
    return started;
}

// Answers are used in order, one per message box, and a box that finds none waiting gets IDYES.
// After {IDNO}, the next box is answered no and the one after it yes.
void UserDayTest::AnswerNextBoxes(std::initializer_list<int> answers)
{
    m_boxAnswers.insert(m_boxAnswers.end(), answers.begin(), answers.end());
}

void UserDayTest::AnswerNextPopup(std::function<void(CDialog&)> answer)
{
    m_popups.push_back(std::move(answer));
}

// The order of the checks matters: the pop-up queue comes last, so a log-in, start page, message
// box or main window never takes an answer meant for another dialog.
void UserDayTest::Dispatch(CDialog& dialog)
{
    if (auto* login = dynamic_cast<CUserLoginDlg*>(&dialog)) {
        UiTestKit::Pump();
        login->m_cbUser.SetFocus();
        // Selected first, so the typed name replaces one already in the field.
        login->m_cbUser.SelectAll();
        UiTestKit::TypeText(m_user);
        login->m_edPassword.SetFocus();
        UiTestKit::TypeText(kPassword);
        UiTestKit::Pump();
        ClickOn(Control(*login, CUserLoginDlg::IDC_LOGIN));
        return;
    }
    if (auto* startPage = dynamic_cast<CStartPageDlg*>(&dialog)) {
        // A limit against a hang only: the worker's start-up is slow on a loaded machine.
        EXPECT_TRUE(UiTestKit::PumpUntil([&dialog] { return dialog.HasEnded(); }, 240000))
            << "the start page still shows \"" << startPage->GetStatusText().ToUtf8() << "\" after "
            << tips.size() << " message boxes";
        if (m_holdClockAfterStartPage) {
            clock.SetAdvanceOnSleep(false);
        }
        return;
    }
    if (auto* box = dynamic_cast<CMyGeneTipDlg*>(&dialog)) {
        // Kept in order of appearance, so a day can compare the count before and after a step and
        // read the texts in between.
        tips.push_back(box->text);
        int answer = IDYES;
        if (!m_boxAnswers.empty()) {
            answer = m_boxAnswers.front();
            m_boxAnswers.pop_front();
        }
        box->result = answer;
        box->EndDialog(answer);
        return;
    }
    if (dynamic_cast<CAmploraDlg*>(&dialog) != nullptr || dynamic_cast<CVexaIvdDlg*>(&dialog) != nullptr) {
        ASSERT_TRUE(m_day) << "a second main window";
        m_mainWindow = &dialog;
        // From here the clock moves only when the day moves it.
        clock.SetAdvanceOnSleep(false);
        UiTestKit::Pump();
        // Emptied before the day runs, so a second main window is caught by the assertion above
        // and RunProgram can tell that the day was started. The explicit null is needed because a
        // moved-from std::function has no guaranteed state.
        const auto day = std::move(m_day);
        m_day = nullptr;
        day(dialog);
        // The day is expected to close the main window itself. If it stops early, for instance at
        // a failed assertion, ending the dialog here lets InitInstance return instead of hanging.
        if (!dialog.HasEnded()) {
            ADD_FAILURE() << "the day left the main window open";
            dialog.EndDialog(IDCANCEL);
        }
        // The shut-down's timed waits pass on their own again.
        clock.SetAdvanceOnSleep(true);
        m_mainWindow = nullptr;
        return;
    }
    if (!m_popups.empty()) {
        const auto answer = std::move(m_popups.front());
        // Removed before it is called, because an answer may queue and trigger a further pop-up of
        // its own, as when a settings window opens an add form.
        m_popups.pop_front();
        UiTestKit::Pump();
        answer(dialog);
        return;
    }
    ADD_FAILURE() << "nobody answers a " << typeid(dialog).name();
    // Cancelled after the failure is recorded, so the program does not wait for input that will
    // never come.
    dialog.EndDialog(IDCANCEL);
}

CWnd& UserDayTest::Control(CWnd& parent, UINT id)
{
    CWnd* control = parent.GetDlgItem(static_cast<int>(id));
    if (control == nullptr) {
        ADD_FAILURE() << "no control " << id;
        // A reference has to be returned, so the parent stands in; a click on the result then
        // lands in the middle of the parent.
        return parent;
    }
    return *control;
}

void UserDayTest::ClickOn(CWnd& control)
{
    CRect rect;
    control.GetClientRect(&rect);
    ClickAt(control, rect.CenterPoint());
}

// The point goes to the top-level window the control is on, so whatever covers it gets it.
void UserDayTest::ClickAt(CWnd& control, CPoint client)
{
    CWnd* top = control.GetTopLevelParent();
    if (top == nullptr) {
        top = &control;
    }
    CPoint point = client;
    control.ClientToScreen(&point);
    // From the control's coordinates through the screen's to the window's: point (5, 5) in a
    // control whose client area starts at (100, 40) of the window becomes (105, 45).
    top->ScreenToClient(&point);
    UiTestKit::MouseMove(top, point);
    UiTestKit::Click(top, point);
    UiTestKit::Pump();
}

// Takes the same route through the top-level window as ClickAt.
void UserDayTest::DoubleClickAt(CWnd& control, CPoint client)
{
    CWnd* top = control.GetTopLevelParent();
    if (top == nullptr) {
        top = &control;
    }
    CPoint point = client;
    control.ClientToScreen(&point);
    top->ScreenToClient(&point);
    UiTestKit::MouseMove(top, point);
    UiTestKit::DoubleClick(top, point);
    UiTestKit::Pump();
}

// Checks the condition before the first step and after each one, so nothing advances if it already
// holds. The steps bound the simulated time: 60000 steps of 1000 ms allow 60000 seconds. False
// means the limit was reached.
bool UserDayTest::RunClockUntil(const std::function<bool()>& done, int maxSteps, ULONGLONG stepMs)
{
    bool reached = done();
    for (int step = 0; step < maxSteps && !reached; ++step) {
        clock.WaitForSleepers(3, 20);
        UiTestKit::AdvanceClock(clock, stepMs);
        reached = done();
    }
    return reached;
}

// Looks the text up where the program does, so comparisons do not depend on the wording.
CString UserDayTest::TextOf(int id)
{
    return CLanguageInfo::GetInstance()->GetText(id);
}

// Saves the script in the program folder, runs it and returns what it printed, with error output
// mixed in, so a warning also shows up in a compared result. The path and arguments stand in
// single quotes and must not contain one.
std::string UserDayTest::RunPython(const std::string& name, const std::string& script,
                                   const std::vector<std::string>& arguments)
{
    const std::string path = File(name);
    std::ofstream(path) << script;
    // The fixed encoding lets names such as 王伟 come back as UTF-8 whatever the machine's locale.
    std::string command = "PYTHONIOENCODING=utf-8 /usr/bin/python3 '" + path + "'";
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return out;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, read);
    }
    // pclose waits for the script to end; a non-zero exit fails the test and shows the output,
    // which holds any traceback.
    EXPECT_EQ(pclose(pipe), 0) << out;
    return out;
}

void UserDayTest::TypeInto(CMyNewEdit& edit, const CString& text)
{
    edit.SetFocus();
    edit.SelectAll();
    UiTestKit::TypeText(text);
    UiTestKit::Pump();
}

void UserDayTest::TypeInto(CEdit& edit, const CString& text)
{
    edit.SetFocus();
    // From 0 to -1 selects the whole text, so typing replaces it.
    edit.SetSel(0, -1);
    UiTestKit::TypeText(text);
    UiTestKit::Pump();
}

namespace {

// Where the list's item is on show, or (-1, -1).
CPoint ItemPoint(CMySelWnd& list, int index)
{
    CRect client;
    list.GetClientRect(&client);
    const int x = client.left + client.Width() / 3;
    // Probes one column every 4 pixels, so an item showing a thinner strip than that can be
    // missed.
    for (int y = client.top; y < client.bottom; y += 4) {
        const tagSelClick hit = list.HitTest(x, y);
        if (hit.kind == tagSelClick::kItem && hit.index == index) {
            return CPoint(x, y);
        }
    }
    return CPoint(-1, -1);
}

} // namespace

void UserDayTest::ChooseInList(CMyNewCb& combo, const CString& entry)
{
    const int index = combo.list.FindString(entry);
    ASSERT_GE(index, 0) << entry.ToUtf8() << " is not offered";
    ClickOn(combo);
    if (!combo.list.IsWindowVisible()) {
        // An editable combo opens from its arrow only.
        CRect rect;
        combo.GetClientRect(&rect);
        ClickAt(combo, CPoint(rect.right - 8, rect.CenterPoint().y));
    }
    CMySelWnd& list = combo.list;
    ASSERT_TRUE(list.IsWindowVisible()) << "the list did not open";
    CRect client;
    list.GetClientRect(&client);
    // Looks before each turn of the wheel and scrolls down only. One look more than there are
    // items is enough if a notch moves the list by at least one item.
    for (int turn = 0; turn <= list.GetCount(); ++turn) {
        const CPoint point = ItemPoint(list, index);
        if (point.x >= 0) {
            // The first move outside the combo still goes to the combo, which lets the mouse go.
            UiTestKit::MouseMove(&list, point);
            UiTestKit::MouseMove(&list, point);
            UiTestKit::Click(&list, point);
            UiTestKit::Pump();
            EXPECT_EQ(combo.GetText(), entry);
            return;
        }
        UiTestKit::Wheel(&list, client.CenterPoint(), -120);
        UiTestKit::Pump();
    }
    ADD_FAILURE() << entry.ToUtf8() << " never came into sight in the list";
}

// Probes the view on a 3-pixel grid from the top left and returns the first match. A negative step
// accepts any step, as needed for a segment's header.
CPoint UserDayTest::PointOf(CMySegDlg& view, int code, int segment, int step)
{
    CRect client;
    view.GetClientRect(&client);
    for (int y = client.top; y < client.bottom; y += 3) {
        for (int x = client.left; x < client.right; x += 3) {
            const tagSegHitInfo hit = view.HitTest(x, y);
            if (hit.nCode == code && hit.nSeg == segment && (step < 0 || hit.nStep == step)) {
                return CPoint(x, y);
            }
        }
    }
    ADD_FAILURE() << "segment " << segment << " step " << step << " is not on show";
    return CPoint(-1, -1);
}

void UserDayTest::SwitchTemperatureControlOn(CMiddleDlg& page)
{
    ClickOn(page.GetPageButton(1));
    CMyCheckButton& temperatureControl = page.GetBaseSetPage().GetInstrumentPane().m_chkTempControl;
    // A click toggles the box, so it is clicked only when off.
    if (temperatureControl.checked == 0) {
        ClickOn(temperatureControl);
    }
    ASSERT_EQ(temperatureControl.checked, 1);
}

// Chooses the program type by its place in the list, then sets the cycle count of the second
// segment through its edit dialog. The chosen type must therefore bring at least two segments.
void UserDayTest::ChooseProgram(CMiddleDlg& page, int typeEntry, int cycles)
{
    ClickOn(page.GetPageButton(2));
    CProcSetDlg& setup = page.GetSetupPage();
    CMyNewCb& types = setup.GetBaseInfoPane().m_cbType;
    CString entry;
    ASSERT_EQ(types.list.GetText(typeEntry, entry), CKitSelWnd::kDone);
    ASSERT_NO_FATAL_FAILURE(ChooseInList(types, entry));
    ASSERT_GE(setup.GetProtocol().GetCount(), 2);
    // Queued before the double click below, which opens the dialog.
    AnswerNextPopup([this, cycles](CDialog& dialog) {
        auto& segment = dynamic_cast<CMySegEditDlg&>(dialog);
        CString text;
        text.Format(u"%d", cycles);
        TypeInto(segment.cycleEdit, text);
        ClickOn(segment.saveButton);
    });
    CMySegDlg& protocol = setup.GetProtocolView();
    DoubleClickAt(protocol, PointOf(protocol, tagSegHitInfo::HIT_HEADER, 1, -1));
    EXPECT_EQ(setup.GetProtocol().GetAt(1)->m_nCycleNum, cycles);
}

void UserDayTest::TypeWell(CProcSetDlg& setup, int well, int type, const CString& sampleId, double quantity)
{
    CMySamPalteDlg& plate = setup.GetPlate();
    ClickAt(plate, plate.GetPillRect(well).CenterPoint());
    // The editor must be working on this well alone before anything is typed.
    ASSERT_EQ(setup.GetSelectedWells(), std::vector<int>{well});
    CSamBaseInfoEditDlg& editor = setup.GetWellEditor();
    ASSERT_NO_FATAL_FAILURE(ChooseInList(editor.m_cbType, GetSampleTypeName(type)));
    if (!sampleId.IsEmpty()) {
        TypeInto(editor.m_edSampleId, sampleId);
    }
    if (type == SAMPLE_TYPE_STANDARD) {
        // The quantity column of the FAM and VIC rows, as the cell editor commits it.
        CMyLstCtrl& table = editor.m_table;
        for (int row = 0; row < table.GetRowCount(); ++row) {
            const CString dye = table.GetCellText(row, 2);
            if (dye == u"FAM" || dye == u"VIC") {
                CString text;
                // Written as a whole number: 1e5 becomes "100000", and a fraction is rounded.
                text.Format(u"%.0lf", quantity);
                table.SetCellText(text, row, 5, FALSE);
                table.NotifyCellChanged(row, 5);
                UiTestKit::Pump();
            }
        }
    }
    // Read back from the plate, not the editor, to show that the input was stored. An empty
    // sampleId is not typed but is still compared, so the well must not already have an ID.
    CTubeInfo typed;
    plate.GetTubeCopy(well, typed);
    EXPECT_EQ(typed.GetSampleType(), type);
    EXPECT_EQ(typed.GetSampleID(), sampleId);
}
