// The start page with the instrument registry behind it: what its status line says, when it warns,
// and what happens to an interrupted run the user is asked about (the power-off store on disk is
// checked afterwards). The simulated instrument comes from Devora.ini in the program folder.

#include "shell/CStartPageDlg.h"
#include "ScreenCheckSupport.h"
#include "StartupTestSupport.h"
#include "controls/CMyGeneTipDlg.h"
#include "external/devora/CInstanceSim.h"
#include "external/devora/CInstrumentPCR.h"
#include "external/language/LanguageText.h"
#include "platform/CManualClock.h"
#include "shell/CAmploraApp.h"
#include "workspace/PowerOffRecordStore.h"

#include <fstream>

namespace {

using namespace screencheck;

constexpr const char16_t* kSimSerial = u"SIM000001";
constexpr const char* kSimulatorOn = "[Simulator]\nEnabled=1\nName=Amplora-Sim\nSerialNumber=SIM000001\n";

class CStartPageDlgTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ASSERT_EQ(
            CLanguageInfo::GetInstance()->InitLanguageText(CString::FromUtf8(File("language/language.xlsx"))),
            CLanguageInfo::kLoaded);
        app.m_powerOffStore.SetFolder(m_folder->Folder());
    }
    void TearDown() override
    {
        CInstrumentPCR::CleanUp();
        StartupTest::TearDown();
    }

    void WriteDevoraSettings() { std::ofstream(File("Devora.ini")) << kSimulatorOn; }

    void AddInterruptedRun(const CString& serialNumber, const CString& file)
    {
        tagPowerOffRecord record;
        record.serialNumber = serialNumber;
        record.filePath = file;
        record.cycle = 12;
        ASSERT_EQ(app.m_powerOffStore.Add(record), 0);
    }

    // The serial numbers of the records POPROTECT.po holds now, as a fresh store reads them.
    std::vector<CString> StoredSerials() const
    {
        PowerOffRecordStore reread;
        reread.SetFolder(m_folder->Folder());
        std::vector<CString> serials;
        for (int i = 0; i < reread.GetCount(); ++i) {
            tagPowerOffRecord record;
            reread.GetAt(i, &record);
            serials.push_back(record.serialNumber);
        }
        return serials;
    }

    std::vector<int> ResumeIndexes() const
    {
        std::vector<int> indexes;
        for (CLinkNode<int>* node = app.m_resumeIndexes.head; node != nullptr; node = node->next) {
            indexes.push_back(node->value);
        }
        return indexes;
    }

    // Runs the page until it closes by itself. The box it shows is answered by answerBox after its
    // kind and text, the status line and the animation's state behind it are recorded. The page
    // runs modeless, so that the boxes are the only modal windows the test kit answers: the page
    // may close itself at any moment and must not take a box's answer.
    void RunPage(std::function<int(CMyGeneTipDlg&, CStartPageDlg&)> answerBox = nullptr,
                 const CString& programFolder = u"-")
    {
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
        UiTestKit::Reset();
        CStartPageDlg page(app);
        page.m_strProgramFolder = programFolder == u"-" ? m_folder->Folder() : programFolder;
        UiTestKit::AnswerDialog([this, &page, answerBox](CDialog& dialog) {
            auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
            boxes.push_back({box.kind, box.textLabel.GetWindowTextString(), page.GetStatusText(),
                             page.GetAnimation().IsPlaying() != FALSE});
            const int chosen = answerBox ? answerBox(box, page) : IDCANCEL;
            box.SendMessage(WM_COMMAND, chosen == IDYES || chosen == IDOK ? CMyGeneTipDlg::kFirstButtonId
                                                                          : CMyGeneTipDlg::kSecondButtonId);
        });
        ASSERT_TRUE(page.Create(130));
        page.ShowWindow(SW_SHOW);
        // A limit against a hang only: the box answered meanwhile takes its time too.
        EXPECT_TRUE(UiTestKit::PumpUntil([&page] { return page.HasEnded(); }, 60000));
        serials = page.m_serialNumbers;
        status = page.GetStatusText();
        page.DestroyWindow();
    }

    struct Box
    {
        int kind;
        CString text;
        CString status;
        bool animationPlaying;
    };
    CAmploraApp app;
    std::vector<Box> boxes;
    std::vector<CString> serials;
    CString status;
};

TEST_F(CStartPageDlgTest, WithoutAnInstrumentThePageClosesQuietly)
{
    RunPage();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(status, Text(340));
    EXPECT_TRUE(serials.empty());
    EXPECT_TRUE(ResumeIndexes().empty());
}

TEST_F(CStartPageDlgTest, AFoundInstrumentIsNamedInTheStatusLine)
{
    WriteDevoraSettings();
    // Another instrument's interrupted run is not asked about.
    AddInterruptedRun(u"SIM999999", u"other.qstd");
    RunPage();
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(serials, std::vector<CString>{kSimSerial});
    EXPECT_EQ(status, Text(332) + kSimSerial + Text(341));
    EXPECT_TRUE(ResumeIndexes().empty());
    EXPECT_EQ(StoredSerials(), std::vector<CString>{u"SIM999999"});
}

TEST_F(CStartPageDlgTest, ARegistryThatFailsWarnsAfterItsStatusLine)
{
    // The pause before the warning passes on the clock the worker sleeps on.
    CManualClock clock(CManualClock::kDefaultWallStartMs, true);
    CClockOverride useClock(clock);
    struct Case
    {
        const char* name;
        bool withFolder;
    };
    const Case cases[] = {{"instrument out of reach", true}, {"no program folder", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        CInstrumentPCR::CleanUp();
        WriteDevoraSettings();
        ASSERT_TRUE(CInstrumentPCR::GetInstance()->Initialize(m_folder->Folder(), 1));
        auto* sim = dynamic_cast<CInstanceSim*>(CInstrumentPCR::GetInstance()->GetAvailableInstance());
        ASSERT_NE(sim, nullptr);
        sim->LoseLink(-1);
        if (app.m_powerOffStore.GetCount() == 0) {
            AddInterruptedRun(kSimSerial, u"run.qstd");
        }
        const ULONGLONG start = clock.NowMs();

        RunPage(nullptr, c.withFolder ? m_folder->Folder() : CString());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, 3);
        EXPECT_EQ(boxes[0].text, Text(436));
        EXPECT_EQ(boxes[0].status, Text(331));
        EXPECT_FALSE(boxes[0].animationPlaying);
        EXPECT_GE(clock.NowMs() - start, CStartPageDlg::kWarningPauseMs);
        EXPECT_TRUE(serials.empty());
        // Nothing was asked, so the interrupted run stays for a later start.
        EXPECT_EQ(StoredSerials(), std::vector<CString>{kSimSerial});
        EXPECT_TRUE(ResumeIndexes().empty());
    }
}

TEST_F(CStartPageDlgTest, AnInterruptedRunIsResumedOrDroppedAsAnswered)
{
    struct Case
    {
        int answer;
        std::vector<int> resumed;
        std::vector<CString> stored;
    };
    // The instrument's record stands second, so the index handed on is its own.
    const Case cases[] = {
        {IDYES, {1}, {u"SIM999999", kSimSerial}},
        {IDCANCEL, {}, {u"SIM999999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        UseFreshProgramFolder();
        CInstrumentPCR::CleanUp();
        app.m_resumeIndexes.RemoveAll();
        boxes.clear();
        WriteDevoraSettings();
        app.m_powerOffStore.SetFolder(m_folder->Folder());
        while (app.m_powerOffStore.GetCount() > 0) {
            app.m_powerOffStore.RemoveAt(0);
        }
        AddInterruptedRun(u"SIM999999", u"other.qstd");
        AddInterruptedRun(kSimSerial, u"run.qstd");

        RunPage([&c](CMyGeneTipDlg&, CStartPageDlg&) { return c.answer; });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].kind, 2);
        CString question;
        question.Format(Text(343), CString(kSimSerial));
        EXPECT_EQ(boxes[0].text, question);
        EXPECT_NE(boxes[0].text.Find(kSimSerial), -1);
        // The instrument is named, and the animation turns on, while the question is open.
        EXPECT_EQ(boxes[0].status, Text(332) + kSimSerial + Text(341));
        EXPECT_TRUE(boxes[0].animationPlaying);
        EXPECT_EQ(ResumeIndexes(), c.resumed);
        EXPECT_EQ(StoredSerials(), c.stored);
    }
}

TEST_F(CStartPageDlgTest, APageClosedFromOutsideWaitsForItsWorker)
{
    WriteDevoraSettings();
    AddInterruptedRun(kSimSerial, u"run.qstd");
    bool asked = false;
    UiTestKit::AnswerDialog([&asked](CDialog& box) {
        asked = true;
        box.SendMessage(WM_COMMAND, CMyGeneTipDlg::kSecondButtonId);
    });
    {
        CStartPageDlg page(app);
        page.m_strProgramFolder = m_folder->Folder();
        ASSERT_TRUE(page.Create(130));
        page.DestroyWindow();
    }
    // The worker ran to its end before the page went away: its question was answered.
    EXPECT_TRUE(asked);
    EXPECT_TRUE(StoredSerials().empty());
    EXPECT_TRUE(ResumeIndexes().empty());
}

TEST_F(CStartPageDlgTest, PageShowsTheStartPictureStatusLineAndTurningAnimation)
{
    WriteDevoraSettings();
    AddInterruptedRun(kSimSerial, u"run.qstd");
    // Looked at while the question waits: the page stays open with its animation meanwhile.
    RunPage([](CMyGeneTipDlg&, CStartPageDlg& page) {
        const CImage shot = UiTestKit::Render(&page);
        Keep(shot, "start-page");
        const CImage background = LoadPicture("StartBk.png");
        EXPECT_EQ(shot.GetWidth(), background.GetWidth());
        EXPECT_EQ(shot.GetHeight(), background.GetHeight());
        // The start picture everywhere but where its logo, the status line and the animation are.
        for (CPoint at : {CPoint(5, 5), CPoint(1000, 180), CPoint(1800, 900), CPoint(700, 600)}) {
            EXPECT_LE(ColourDistance(shot.GetPixel(at.x, at.y), background.GetPixel(at.x, at.y)), 12)
                << at.x << "," << at.y;
        }
        EXPECT_GT(ShareTeal(shot, CRect(159, 268, 311, 348)), 0.03);
        const CRect status(159, 378, 579, 578);
        EXPECT_GT(ShareUnlike(shot, status, background.GetPixel(status.left, status.top)), 0.01);
        // Around its words the status line shows the picture, not a box: it was first painted as
        // soon as the page opened, before the page's own first paint.
        for (CPoint at : {CPoint(570, 400), CPoint(170, 570), CPoint(360, 560), CPoint(570, 570)}) {
            EXPECT_LE(ColourDistance(shot.GetPixel(at.x, at.y), background.GetPixel(at.x, at.y)), 12)
                << "status line at " << at.x << "," << at.y;
        }
        const CRect animation(429, 719, 509, 799);
        EXPECT_GT(ShareUnlike(shot, animation, background.GetPixel(animation.left, animation.top)), 0.05);
        const int first = page.GetAnimation().GetFrameIndex();
        EXPECT_TRUE(
            UiTestKit::PumpUntil([&page, first] { return page.GetAnimation().GetFrameIndex() != first; }));
        return IDCANCEL;
    });
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace
