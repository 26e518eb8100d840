/*
 * Drives the template settings popup and its add/edit form with simulated clicks, keys and file
 * choices, then checks the shared template list and the files left on disk. The popup edits a
 * working copy: OK passes it to the shared list and saves it, while Cancel drops it. Nested
 * dialogs and tips open while a click is being handled, so each answer has to be registered before
 * the click that needs it. Tips collect in m_tips, whose order the tests compare. The shared list
 * and the application's settings outlive a test, so the fixture sets up the list anew and empties
 * it afterwards.
 */
#include "simple/CVexaSimpleSetDlg.h"

#include "controls/KitPainting.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CPublicInfo.h"
#include "platform/DesktopFunctions.h"
#include "shell/CAmploraApp.h"
#include "simple/CVexaAddTemplateDlg.h"
#include "tests/analysis/ParamDialogTestKit.h"
#include "tests/support-ui/ScreenCaseScope.h"
#include "tests/support/ProgramFolderScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using Form = CVexaAddTemplateDlg;
using Data = CReportTemplateData;

// The shared list holds "Hepatitis" and "Influenza", saved in the test's program folder.
class CVexaSimpleSetDlgTest : public ParamDialogTest
{
protected:
    void SetUp() override
    {
        ParamDialogTest::SetUp();
        // The template form is 900 design pixels high: it needs a full-sized screen.
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
        // Mode 2 is the starting point that the order-mode test relies on: the second option is
        // ticked, and choosing the first one is a real change.
        theApp.m_nSampleIdOrder = 2;
        theApp.m_strIvdText.Empty();
        Data* shared = Shared();
        shared->CopyFrom(&m_empty);
        // OK in the popup saves to this path. The file does not exist yet, so its presence later
        // shows that a save took place.
        shared->SetDefaultFilePath(CString::FromUtf8(m_folder.File("templates.db")));
        for (const char16_t* name : {u"Hepatitis", u"Influenza"}) {
            // AddTemplate returns the new entry's index, which the next call needs. The result is
            // Hepatitis at 0 with the text "Hepatitis report" and Influenza at 1 with "Influenza
            // report".
            const int index = shared->AddTemplate(Data::DATA_NAME, name);
            shared->SetStringTo(Data::DATA_TEXT1, CString(name) + u" report", index);
        }
        // Filling the list must not count as an edit. One test expects that OK without any change
        // writes no templates.db.
        shared->m_bModified = 0;
    }

    // The shared list is a singleton, so it is emptied and its path cleared here. The folder is a
    // member and is destroyed only after TearDown, so the list never keeps a path to a folder that
    // is gone.
    void TearDown() override
    {
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        Shared()->CopyFrom(&m_empty);
        Shared()->SetDefaultFilePath(CString());
    }

    static Data* Shared() { return CPublicInfo::GetInstance()->GetReportTemplateData(); }
    CString PathOf(const char* name) const { return CString::FromUtf8(m_folder.File(name)); }
    bool Exists(const char* name) const { return std::filesystem::exists(m_folder.File(name)); }

    // Answers the next add/edit form: the given fields typed, then OK.
    void FillNextForm(std::vector<std::pair<int, CString>> typed)
    {
        // The fields are captured by value because the lambda runs later, when the form opens and
        // this function has long returned. The cast to a reference throws if some other dialog
        // opens instead.
        UiTestKit::AnswerDialog([typed](CDialog& shown) {
            UiTestKit::Pump();
            Form& form = dynamic_cast<Form&>(shown);
            for (const auto& [field, text] : typed) {
                form.SetEditorText(field, text);
            }
            Click(form, Form::kOkId);
        });
    }

    // Answers the next question with its first button, Yes.
    static void AnswerYes()
    {
        UiTestKit::AnswerDialog([](CDialog& box) { Click(box, CMyGeneTipDlg::kFirstButtonId); });
    }

    static void SelectRow(CVexaSimpleSetDlg& shown, int row)
    {
        // Edit, delete and export act on the selected row, so a test calls this before clicking
        // one of them.
        ClickCell(shown.m_grid, row, CVexaSimpleSetDlg::COL_NAME);
    }

    ProgramFolderScope m_folder;
    // It is never filled; SetUp and TearDown copy it over the shared list to empty it.
    Data m_empty;
};

TEST_F(CVexaSimpleSetDlgTest, EditsStayInTheWorkingCopyUntilOk)
{
    CVexaSimpleSetDlg cancelled;
    // The grid shows the added third row at once because it lists the working copy. After Cancel
    // the shared list still holds two templates and no file was written.
    Run<CVexaSimpleSetDlg>(cancelled, [this](CVexaSimpleSetDlg& shown) {
        ASSERT_EQ(shown.m_grid.GetRowCount(), 2);
        EXPECT_EQ(shown.m_grid.GetCellText(1, CVexaSimpleSetDlg::COL_NUMBER), CString(u"2"));
        EXPECT_EQ(shown.m_grid.GetCellText(1, CVexaSimpleSetDlg::COL_NAME), CString(u"Influenza"));
        FillNextForm({{0, u"Measles"}});
        Click(shown, CVexaSimpleSetDlg::kAddId);
        EXPECT_EQ(shown.m_grid.GetRowCount(), 3);
        Click(shown, CVexaSimpleSetDlg::kCancelId);
    });
    EXPECT_EQ(Shared()->GetTemplateCount(), 2);
    EXPECT_FALSE(Exists("templates.db"));

    CVexaSimpleSetDlg dialog;
    EXPECT_EQ(
        Run<CVexaSimpleSetDlg>(dialog,
                               [this](CVexaSimpleSetDlg& shown) {
                                   // Field 0 is stored as the name, field 1 as DATA_TEXT1 and
                                   // field 7 as DATA_TEXT7. The rows are now Hepatitis, Influenza,
                                   // Measles, and the steps below rely on that order.
                                   FillNextForm({{0, u"Measles"}, {1, u"Measles report"}, {7, u"Keep cold"}});
                                   Click(shown, CVexaSimpleSetDlg::kAddId);
                                   // Renaming the first template; the name taken while the popup is open is
                                   // refused.
                                   SelectRow(shown, 0);
                                   // The first OK meets the name Measles, which so far exists only
                                   // in the working copy, so the duplicate check has to look
                                   // there. It raises a tip and leaves the form open, and the
                                   // second OK with a free name closes it.
                                   UiTestKit::AnswerDialog([this](CDialog& shown) {
                                       UiTestKit::Pump();
                                       Form& form = dynamic_cast<Form&>(shown);
                                       EXPECT_EQ(form.EditorText(1), CString(u"Hepatitis report"));
                                       form.SetEditorText(0, u"Measles");
                                       AnswerTip();
                                       Click(form, Form::kOkId);
                                       form.SetEditorText(0, u"Hepatitis B");
                                       Click(form, Form::kOkId);
                                   });
                                   Click(shown, CVexaSimpleSetDlg::kEditId);
                                   EXPECT_EQ(shown.m_grid.GetCellText(0, CVexaSimpleSetDlg::COL_NAME),
                                             CString(u"Hepatitis B"));
                                   // Row 1 is Influenza. Removing it moves Measles up to index 1,
                                   // where the reread file is expected to have it.
                                   SelectRow(shown, 1);
                                   AnswerYes();
                                   Click(shown, CVexaSimpleSetDlg::kDeleteId);
                                   Click(shown, CVexaSimpleSetDlg::kOkId);
                               }),
        IDOK);
    // Only the refused name counts here. The question before deleting was answered through
    // AnswerYes, which does not add to m_tips.
    ASSERT_EQ(m_tips.size(), 1u);
    EXPECT_EQ(m_tips[0], CString(u"A template with this name already exists."));
    // What OK saved is what a fresh reader finds.
    Data reread;
    // OpenFile returns 0 on failure. Reading into a new object checks what is on disk and not what
    // the shared list still holds in memory.
    ASSERT_NE(reread.OpenFile(PathOf("templates.db")), 0);
    ASSERT_EQ(reread.GetTemplateCount(), 2);
    EXPECT_EQ(reread.GetStringBy(Data::DATA_NAME, 0), CString(u"Hepatitis B"));
    EXPECT_EQ(reread.GetStringBy(Data::DATA_TEXT1, 0), CString(u"Hepatitis report"));
    EXPECT_EQ(reread.GetStringBy(Data::DATA_NAME, 1), CString(u"Measles"));
    EXPECT_EQ(reread.GetStringBy(Data::DATA_TEXT7, 1), CString(u"Keep cold"));
}

// Templates whose file cannot be written stay for the session, and the user is told so.
TEST_F(CVexaSimpleSetDlgTest, ATemplateFileThatCannotBeWrittenIsSaid)
{
    // A directory already standing under the file's name makes the save fail on purpose, whatever
    // the rights of the user running the test.
    std::filesystem::create_directory(m_folder.File("templates.db"));
    CVexaSimpleSetDlg dialog;
    EXPECT_EQ(Run<CVexaSimpleSetDlg>(dialog,
                                     [this](CVexaSimpleSetDlg& shown) {
                                         FillNextForm({{0, u"Measles"}});
                                         Click(shown, CVexaSimpleSetDlg::kAddId);
                                         // Registered only now because the tip comes from OK,
                                         // which tries to save. The popup still ends with IDOK
                                         // despite the failure.
                                         AnswerTip();
                                         Click(shown, CVexaSimpleSetDlg::kOkId);
                                     }),
              IDOK);
    ASSERT_EQ(m_tips.size(), 1u);
    // The message is text 530, a space and the full path, so the user can see which file is
    // concerned.
    EXPECT_EQ(m_tips[0], CLanguageInfo::GetInstance()->GetText(530) + u" " + PathOf("templates.db"));
    // The two templates from SetUp and Measles: the failed save does not undo the change to the
    // shared list.
    EXPECT_EQ(Shared()->GetTemplateCount(), 3);
    EXPECT_TRUE(std::filesystem::is_directory(m_folder.File("templates.db")));
}

TEST_F(CVexaSimpleSetDlgTest, CommandsOnNoRowAndFormsThatChangeNothing)
{
    CVexaSimpleSetDlg dialog;
    Run<CVexaSimpleSetDlg>(dialog, [this](CVexaSimpleSetDlg& shown) {
        // No row is selected when the popup opens, so each of the three commands only raises a
        // tip. These are the first three entries expected below.
        for (UINT id :
             {CVexaSimpleSetDlg::kEditId, CVexaSimpleSetDlg::kDeleteId, CVexaSimpleSetDlg::kExportId}) {
            AnswerTip();
            Click(shown, id);
        }
        // An unchanged form stores nothing; an empty name is refused.
        SelectRow(shown, 0);
        UiTestKit::AnswerDialog([this](CDialog& shown) {
            UiTestKit::Pump();
            Form& form = dynamic_cast<Form&>(shown);
            form.SetEditorText(0, u"");
            AnswerTip();
            Click(form, Form::kOkId);
            // This is the row's own stored name. The form must neither treat it as a duplicate of
            // itself nor count the detour through an empty name as a change.
            form.SetEditorText(0, u"Hepatitis");
            Click(form, Form::kOkId);
            EXPECT_EQ(form.m_bChanged, 0);
        });
        Click(shown, CVexaSimpleSetDlg::kEditId);
        EXPECT_EQ(shown.m_pWorking->m_bModified, 0);
        // After deleting the last row, its selection is gone with it.
        SelectRow(shown, 1);
        AnswerYes();
        Click(shown, CVexaSimpleSetDlg::kDeleteId);
        // Row 1 was the last of two rows, so a selection left at 1 would point past the end of the
        // list. Edit has to answer as if nothing had been selected, which gives the fifth tip.
        AnswerTip();
        Click(shown, CVexaSimpleSetDlg::kEditId);
        Click(shown, CVexaSimpleSetDlg::kCancelId);
    });
    const char16_t* expected[] = {u"Please select a row first.", u"Please select a row first.",
                                  u"Please select a row first.", u"The name cannot be empty.",
                                  u"Please select a row first."};
    // The sizes must agree before the loop, since it runs over m_tips and uses the same index for
    // the expected texts.
    ASSERT_EQ(m_tips.size(), std::size(expected));
    for (size_t i = 0; i < m_tips.size(); ++i) {
        EXPECT_EQ(m_tips[i], CString(expected[i])) << i;
    }
}

TEST_F(CVexaSimpleSetDlgTest, TheFormsEditorsAndButtonsSitOnItsPanel)
{
    Form form;
    // The form is run here without the popup, so the template list it works on has to be handed
    // over before Run.
    form.m_pTemplates = Shared();
    Run<Form>(form, [](Form& shown) {
        const CRect panel = shown.PanelRect();
        std::vector<CWnd*> children = {&shown.m_btnOk, &shown.m_btnCancel};
        // Editor gives the control for a field number, so the loop takes in the one-line editors
        // as well as the two multi-line ones.
        for (int field = 0; field < Form::kFieldCount; ++field) {
            children.push_back(&shown.Editor(field));
        }
        for (CWnd* child : children) {
            CRect rect;
            child->GetWindowRect(&rect);
            shown.ScreenToClient(&rect);
            CRect inside;
            // The intersection equals the control's rectangle only if the control lies wholly
            // inside the panel. A control from 390 to 410 against a panel edge at 400 would be cut
            // to 390 to 400 and fail.
            inside.IntersectRect(&rect, &panel);
            EXPECT_EQ(inside, rect) << child->GetDlgCtrlID() << " leaves the panel";
        }
        Click(shown, Form::kCancelId);
    });
}

TEST_F(CVexaSimpleSetDlgTest, TheMultiLineFieldsWriteAsTheOneLineFieldsDo)
{
    Form form;
    form.m_pTemplates = Shared();
    // The texts are set before Run so that the form opens with something drawn in both fields; the
    // pixel count below needs it.
    form.m_texts[Form::kSubtitleField] = u"Respiratory pathogens";
    form.m_texts[Form::kNotesField] = u"For research use";
    Run<Form>(form, [](Form& shown) {
        // The first one-line editor is the yardstick for both the font height and the text colour,
        // so a change of style there carries over to this test.
        const CMyNewEdit& line = shown.m_lineEditors[0];
        for (CEdit* edit : {&shown.m_subtitleEditor, &shown.m_notesEditor}) {
            SCOPED_TRACE(edit->GetDlgCtrlID());
            LOGFONTW font{};
            // GetFont gives a null pointer for a control that was never given a font, so this must
            // hold before the font is read.
            ASSERT_NE(edit->GetFont(), nullptr);
            edit->GetFont()->GetLogFont(&font);
            EXPECT_EQ(font.lfHeight, line.logFont.lfHeight) << "the same size";
            // The text in the fields' colour: no black pixel in the field.
            const CImage shot = UiTestKit::Render(edit);
            // Only exact matches are counted; blended pixels at the edges of letters fall in
            // neither group. The second count must be above zero, otherwise a field with nothing
            // drawn would pass the check for black.
            int black = 0;
            int coloured = 0;
            for (int y = 0; y < shot.GetHeight(); ++y) {
                for (int x = 0; x < shot.GetWidth(); ++x) {
                    const COLORREF pixel = shot.GetPixel(x, y);
                    black += pixel == RGB(0, 0, 0) ? 1 : 0;
                    coloured += pixel == line.textColours[0] ? 1 : 0;
                }
            }
            EXPECT_EQ(black, 0);
            EXPECT_GT(coloured, 0);
        }
        Click(shown, Form::kCancelId);
    });
}

TEST_F(CVexaSimpleSetDlgTest, TheOrderOptionsShowThePanelsWhiteAroundTheirTexts)
{
    CVexaSimpleSetDlg dialog;
    Run<CVexaSimpleSetDlg>(dialog, [](CVexaSimpleSetDlg& shown) {
        // The whole popup is drawn into one picture, so the options' screen rectangles are
        // converted to its client coordinates before a pixel is looked up.
        const CImage shot = UiTestKit::Render(&shown);
        for (CMyCheckButton* option : {&shown.m_chkOrder1, &shown.m_chkOrder2}) {
            CRect rect;
            option->GetWindowRect(&rect);
            shown.ScreenToClient(&rect);
            // A corner away from the mark and the text.
            EXPECT_EQ(shot.GetPixel(rect.right - 3, rect.top + 3), RGB(255, 255, 255))
                << option->GetDlgCtrlID();
        }
        Click(shown, CVexaSimpleSetDlg::kCancelId);
    });
}

// On every screen in both languages each order option shows its mark and its whole caption
// ("Horizontal" lost its "l" at 1280 x 1024), and the two stay apart and on the panel.
TEST_F(CVexaSimpleSetDlgTest, TheOrderOptionsReadWholeOnEveryScreenInBothLanguages)
{
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        SCOPED_TRACE(screen.name);
        // Created before the popup and once per pass, so each popup is built under the metrics and
        // language of its own case.
        const ScreenCaseScope onScreen(screen);
        CVexaSimpleSetDlg dialog;
        Run<CVexaSimpleSetDlg>(dialog, [](CVexaSimpleSetDlg& shown) {
            const CRect panel = shown.PanelRect();
            // Starts as an empty rectangle with its right edge at 0, so the first option has
            // nothing to collide with. From then on it holds the option to the left.
            CRect previous;
            for (CMyCheckButton* option : {&shown.m_chkOrder1, &shown.m_chkOrder2}) {
                const CString caption = option->GetWindowTextString();
                CRect rect;
                option->GetWindowRect(&rect);
                shown.ScreenToClient(&rect);
                // Mark, gap and caption together must fit the control's width. A mark of 20, a gap
                // of 5 and a caption of 70 pixels need 95, so a width of 94 would cut the last
                // letter.
                EXPECT_LE(option->imageWidth + option->textGap + KitTextWidth(option->font, caption),
                          rect.Width())
                    << caption.ToUtf8();
                CRect inside;
                inside.IntersectRect(&rect, &panel);
                EXPECT_EQ(inside, rect) << caption.ToUtf8();
                EXPECT_GE(rect.left, previous.right) << caption.ToUtf8();
                previous = rect;
            }
            Click(shown, CVexaSimpleSetDlg::kCancelId);
        });
    }
}

TEST_F(CVexaSimpleSetDlgTest, ImportTakesTheFirstTemplateOfAFileAndExportWritesOne)
{
    // Four files, one for each outcome of an import: two templates, a name already taken, a valid
    // file without templates, and a text that is no template file at all.
    Data several;
    several.AddTemplate(Data::DATA_NAME, u"Dengue");
    several.AddTemplate(Data::DATA_NAME, u"Zika");
    ASSERT_NE(several.SaveFile(PathOf("several.qstr")), 0);
    Data clash;
    clash.AddTemplate(Data::DATA_NAME, u"Influenza");
    ASSERT_NE(clash.SaveFile(PathOf("clash.qstr")), 0);
    Data none;
    ASSERT_NE(none.SaveFile(PathOf("empty.qstr")), 0);
    std::ofstream(m_folder.File("damaged.qstr")) << "not a template file";

    CVexaSimpleSetDlg dialog;
    Run<CVexaSimpleSetDlg>(dialog, [this](CVexaSimpleSetDlg& shown) {
        // Each import asks for a file and then raises exactly one tip, so the tips come in the
        // order of these names. Only the first file adds a row.
        for (const char* name : {"several.qstr", "clash.qstr", "empty.qstr", "damaged.qstr"}) {
            UiTestKit::AnswerFileDialog(PathOf(name));
            AnswerTip();
            Click(shown, CVexaSimpleSetDlg::kImportId);
        }
        // Two rows from SetUp and Dengue. Zika, the second template in the same file, was not
        // taken, and the three failed imports left nothing behind.
        ASSERT_EQ(shown.m_grid.GetRowCount(), 3);
        EXPECT_EQ(shown.m_grid.GetCellText(2, CVexaSimpleSetDlg::COL_NAME), CString(u"Dengue"));
        SelectRow(shown, 1);
        // Row 1 is Influenza. The file choice is answered first and the tip second, the order in
        // which the export asks for them.
        UiTestKit::AnswerFileDialog(PathOf("influenza.qstr"));
        AnswerTip();
        Click(shown, CVexaSimpleSetDlg::kExportId);
        Click(shown, CVexaSimpleSetDlg::kCancelId);
    });
    // A file without templates gets the same message as a damaged one, although saving it
    // succeeded above.
    const char16_t* expected[] = {u"The template was imported.", u"A template with this name already exists.",
                                  u"The template file could not be read.",
                                  u"The template file could not be read.", u"The template was exported."};
    ASSERT_EQ(m_tips.size(), std::size(expected));
    for (size_t i = 0; i < m_tips.size(); ++i) {
        EXPECT_EQ(m_tips[i], CString(expected[i])) << i;
    }
    // The export was written at once, although the popup was cancelled.
    Data exported;
    ASSERT_NE(exported.OpenFile(PathOf("influenza.qstr")), 0);
    ASSERT_EQ(exported.GetTemplateCount(), 1);
    EXPECT_EQ(exported.GetStringBy(Data::DATA_TEXT1, 0), CString(u"Influenza report"));
    // The imported Dengue went only into the working copy and was lost with Cancel, unlike the
    // exported file.
    EXPECT_EQ(Shared()->GetTemplateCount(), 2);
}

TEST_F(CVexaSimpleSetDlgTest, TheOrderModeIsStoredInIvdSetOnlyWhenItChanges)
{
    CVexaSimpleSetDlg unchanged;
    Run<CVexaSimpleSetDlg>(unchanged, [](CVexaSimpleSetDlg& shown) {
        // The option in force is ticked and disabled, so it cannot be clicked again; only the
        // other one can be chosen.
        EXPECT_EQ(shown.m_chkOrder2.checked, 1);
        EXPECT_FALSE(shown.m_chkOrder2.IsWindowEnabled());
        Click(shown, CVexaSimpleSetDlg::kOkId);
    });
    // OK without a change writes neither the settings file nor the template file.
    EXPECT_FALSE(Exists("ivd.set"));
    EXPECT_FALSE(Exists("templates.db"));

    CVexaSimpleSetDlg dialog;
    Run<CVexaSimpleSetDlg>(dialog, [](CVexaSimpleSetDlg& shown) {
        // Choosing the first option unticks the second and enables it, so the user can switch
        // back.
        ClickControl(shown.m_chkOrder1);
        EXPECT_EQ(shown.m_chkOrder1.checked, 1);
        EXPECT_EQ(shown.m_chkOrder2.checked, 0);
        EXPECT_TRUE(shown.m_chkOrder2.IsWindowEnabled());
        Click(shown, CVexaSimpleSetDlg::kOkId);
    });
    ASSERT_TRUE(Exists("ivd.set"));
    // OK left the value at 1 in memory. Setting it back to 2 makes sure that the 1 checked below
    // was read from ivd.set. LoadIvdSettings reports success with 0, the opposite of OpenFile.
    theApp.m_nSampleIdOrder = 2;
    ASSERT_EQ(theApp.LoadIvdSettings(), 0);
    EXPECT_EQ(theApp.m_nSampleIdOrder, 1);
}

} // namespace

namespace {

// Puts the focus in a field's editor and types, keys included, as a user does.
void FocusAndType(Form& form, int field, const CString& text)
{
    // The click gives the editor the focus, and the keys that follow go to whichever control has
    // it.
    UiTestKit::Click(&form.Editor(field), CPoint(5, 5));
    for (char16_t c : text.View()) {
        // A line break is sent as the Return key and not as a character, so the form's own
        // handling of Enter is tested: a new line in some fields, OK in the others.
        if (c == u'\n') {
            UiTestKit::PressKey(VK_RETURN);
        } else {
            UiTestKit::TypeText(CString(std::u16string(1, c)));
        }
    }
    UiTestKit::Pump();
}

} // namespace

TEST_F(CVexaSimpleSetDlgTest, TheSubtitleAndTheNotesKeepTheirLinesInTheFileAndTheForm)
{
    CVexaSimpleSetDlg dialog;
    EXPECT_EQ(Run<CVexaSimpleSetDlg>(
                  dialog,
                  [](CVexaSimpleSetDlg& shown) {
                      UiTestKit::AnswerDialog([](CDialog& opened) {
                          UiTestKit::Pump();
                          Form& form = dynamic_cast<Form&>(opened);
                          // Both multi-line fields come first, because the Enter typed after the
                          // name closes the form and nothing could be entered afterwards.
                          FocusAndType(form, Form::kSubtitleField, u"Ward 3\nFloor 2");
                          FocusAndType(form, Form::kNotesField, u"Keep cold\n\nShip on ice");
                          EXPECT_FALSE(form.HasEnded()) << "Enter in a multi-line field is a new line";
                          // Enter in a one-line field confirms the form.
                          FocusAndType(form, 0, u"Measles\n");
                          EXPECT_TRUE(form.HasEnded());
                      });
                      Click(shown, CVexaSimpleSetDlg::kAddId);
                      ASSERT_EQ(shown.m_grid.GetRowCount(), 3);
                      // The new template is appended, so it stands in row 2 behind the two from
                      // SetUp.
                      SelectRow(shown, 2);
                      UiTestKit::AnswerDialog([](CDialog& opened) {
                          UiTestKit::Pump();
                          Form& form = dynamic_cast<Form&>(opened);
                          // Opening the form again shows that the line break survived the way into
                          // the working copy and back. The notes count 3 lines because the blank
                          // one between the two texts is kept.
                          EXPECT_EQ(form.EditorText(Form::kSubtitleField), CString(u"Ward 3\r\nFloor 2"));
                          EXPECT_EQ(form.m_subtitleEditor.GetLineCount(), 2);
                          EXPECT_EQ(form.m_notesEditor.GetLineCount(), 3);
                          Click(form, Form::kCancelId);
                      });
                      Click(shown, CVexaSimpleSetDlg::kEditId);
                      Click(shown, CVexaSimpleSetDlg::kOkId);
                  }),
              IDOK);
    Data reread;
    ASSERT_NE(reread.OpenFile(PathOf("templates.db")), 0);
    ASSERT_EQ(reread.GetTemplateCount(), 3);
    EXPECT_EQ(reread.GetStringBy(Data::DATA_NAME, 2), CString(u"Measles"));
    // Each Enter is stored as a carriage return and a line feed. The blank line in the notes
    // therefore shows as two such pairs in a row.
    EXPECT_EQ(reread.GetStringBy(Data::DATA_TEXT2, 2), CString(u"Ward 3\r\nFloor 2"));
    EXPECT_EQ(reread.GetStringBy(Data::DATA_TEXT7, 2), CString(u"Keep cold\r\n\r\nShip on ice"));
}

TEST_F(CVexaSimpleSetDlgTest, EscInAnyOfTheFormsFieldsCancelsIt)
{
    // One one-line field stands beside both multi-line ones, since an edit control that takes
    // Enter for itself could keep Esc from reaching the form too.
    for (int field : {0, Form::kSubtitleField, Form::kNotesField}) {
        CVexaSimpleSetDlg dialog;
        Run<CVexaSimpleSetDlg>(dialog, [field](CVexaSimpleSetDlg& shown) {
            UiTestKit::AnswerDialog([field](CDialog& opened) {
                UiTestKit::Pump();
                Form& form = dynamic_cast<Form&>(opened);
                // Something is typed first, so that Esc has an entry to throw away; the grid must
                // still show two rows afterwards.
                FocusAndType(form, field, u"Typed");
                UiTestKit::PressKey(VK_ESCAPE);
                EXPECT_TRUE(form.HasEnded()) << field;
            });
            Click(shown, CVexaSimpleSetDlg::kAddId);
            EXPECT_EQ(shown.m_grid.GetRowCount(), 2) << field;
            Click(shown, CVexaSimpleSetDlg::kCancelId);
        });
    }
}

TEST_F(CVexaSimpleSetDlgTest, TheSettingsPanelShowsNoEdgeBesideTheFormOpenedOverIt)
{
    CVexaSimpleSetDlg dialog;
    Run<CVexaSimpleSetDlg>(dialog, [](CVexaSimpleSetDlg& shown) {
        const CRect settings = shown.PanelRect();
        const int titleBottom = settings.top + shown.m_nTitleHeight;
        // The locals can be captured by reference because the form opens and closes within the
        // click on Add below, while they are still alive.
        UiTestKit::AnswerDialog([&](CDialog& opened) {
            UiTestKit::Pump();
            Form& form = dynamic_cast<Form&>(opened);
            const CRect panel = form.PanelRect();
            // The columns checked below lie just beside the form's panel. They are the right place
            // to look for the settings panel's edge only if both panels start at the same x.
            ASSERT_EQ(panel.left, settings.left);
            const CImage shot = UiTestKit::Render(&form);
            // Beside the form's panel, where the settings panel's teal title bar lies beneath.
            for (int y = settings.top + 2; y < titleBottom - 2; ++y) {
                for (int x : {panel.left - 1, panel.right + 1}) {
                    const COLORREF pixel = shot.GetPixel(x, y);
                    // Teal has far more green than red, while a grey has about the same of both.
                    // RGB(0, 128, 128) would differ by 128 and fail, whereas RGB(90, 95, 95)
                    // differs by 5 and passes.
                    EXPECT_LT(std::abs(GetGValue(pixel) - GetRValue(pixel)), 12) << x << "," << y;
                }
            }
            Click(form, Form::kCancelId);
        });
        Click(shown, CVexaSimpleSetDlg::kAddId);
        Click(shown, CVexaSimpleSetDlg::kCancelId);
    });
}
