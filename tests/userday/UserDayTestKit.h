#pragma once

// A user's day with the whole program: CAmploraApp started and ended as app/main.cpp does, in a
// private program folder (language workbook, pictures, the simulated instrument with its plate,
// the LIS address), on the manual clock. Every modal window goes through one dispatcher: the
// login is typed, the start page waits for its worker, message boxes are answered in turn (yes
// unless a test queued another answer) and their texts kept, other pop-ups take the handlers the
// test queued, and the main window runs the day the test gave.

#include "controls/CMyGeneTipDlg.h"
#include "platform/CManualClock.h"
#include "platform/CString.h"
#include "platform/CWnd.h"
#include "tests/support/ProgramFolderScope.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialog;
class CEdit;
class CMiddleDlg;
class CMyNewCb;
class CMyNewEdit;
class CMySegDlg;
class CProcSetDlg;

class UserDayTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The program folder's simulated instrument: starting copies per well (0-based) for the
    // five dye channels FAM, Cy5, VIC, Cy5.5, ROX, and the melting temperature of each channel.
    struct SimWell
    {
        int well;
        double copies[5];
    };
    void WriteInstrumentPlate(const std::vector<SimWell>& wells, const std::vector<double>& meltTemperatures);
    void WriteLisAddress(int port);

    // One start of the program as user, from the login to the end of the shut-down; day runs on
    // the main window once it shows. Returns InitInstance's result.
    BOOL RunProgram(const CString& user, std::function<void(CDialog&)> day);

    // The clock stops moving by itself once the start page has ended, not only once the main
    // window shows: a run the main window reopens for resuming starts before the day gets the
    // window. (A main window that names a new experiment would then wait for ever.)
    void HoldClockAfterStartPage();

    // Message boxes still to come get these answers, in order (then yes again).
    void AnswerNextBoxes(std::initializer_list<int> answers);
    // The next pop-up that is neither the login, the start page, a message box nor a main window.
    void AnswerNextPopup(std::function<void(CDialog&)> answer);

    // Input as the user gives it: the mouse on the middle of a control, through the main window.
    void ClickOn(CWnd& control);
    void ClickAt(CWnd& control, CPoint client);
    void DoubleClickAt(CWnd& control, CPoint client);
    // The control under the id, a child of parent.
    CWnd& Control(CWnd& parent, UINT id);

    // Text typed into an edit after selecting what it held.
    static void TypeInto(CMyNewEdit& edit, const CString& text);
    static void TypeInto(CEdit& edit, const CString& text);
    // The drop-down opened by a click and the entry clicked in its list.
    void ChooseInList(CMyNewCb& combo, const CString& entry);
    // A point of the protocol view where a click hits what is asked for (step -1: any).
    static CPoint PointOf(CMySegDlg& view, int code, int segment, int step);

    // The experiment window's own steps a user takes before a run.
    // Temperature control on, on the basic settings page (clicked when it is off): without it a
    // run does not drive the block's temperature.
    void SwitchTemperatureControlOn(CMiddleDlg& page);
    // The setup page's type box set to entry typeEntry (its program is loaded), and the cycling
    // segment given cycles through the segment dialog, opened by a double click on its header.
    void ChooseProgram(CMiddleDlg& page, int typeEntry, int cycles);
    // One well clicked on the setup plate and given its type, sample ID and the quantity of the
    // FAM and VIC targets (standards) in the well editor.
    void TypeWell(CProcSetDlg& setup, int well, int type, const CString& sampleId, double quantity);

    // Runs the simulated instrument and the program on the manual clock until done holds:
    // each step lets the run's threads park, then moves the clock and serves the windows. While
    // the main window is open the clock moves only here (and where a day switches advance-on-
    // sleep on for a moment); before and after it, every Sleep moves it.
    bool RunClockUntil(const std::function<bool()>& done, int maxSteps = 40000, ULONGLONG stepMs = 250);

    // Another process's program folder instead of this test's own.
    void UseProgramFolder(const std::string& path);
    std::string File(const std::string& name) const { return m_programPath + "/" + name; }
    CString Folder() const { return CString::FromUtf8(m_programPath + "/"); }
    static CString TextOf(int id);
    // What a script run by /usr/bin/python3 (the interpreter with Debian's openpyxl) printed; the
    // script is written into the program folder under name.
    std::string RunPython(const std::string& name, const std::string& script,
                          const std::vector<std::string>& arguments);

    CManualClock clock{CManualClock::kDefaultWallStartMs, true};
    std::unique_ptr<CClockOverride> m_useClock;
    std::unique_ptr<ProgramFolderScope> m_folder;
    std::string m_programPath;
    std::vector<CString> tips;
    CDialog* m_mainWindow = nullptr;

private:
    void Dispatch(CDialog& dialog);

    CString m_user;
    std::function<void(CDialog&)> m_day;
    std::deque<int> m_boxAnswers;
    bool m_holdClockAfterStartPage = false;
    std::deque<std::function<void(CDialog&)>> m_popups;
};
