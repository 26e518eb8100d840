// The sub-pages as a person sees them, in English and Chinese: every button's text fits its
// button, every temperature its step's box. With AMPLORA_SCREENS_DIR set, the renders are saved there as PNG
// to look at.

#include "VexaPageTestSupport.h"

#include "platform/CClientDC.h"
#include "platform/CImage.h"
#include "tests/shell/ScreenCheckSupport.h"

namespace {

struct LanguageCase
{
    int language;
    const char16_t* face;
    const char* suffix;
};

class VexaPagesLookTest : public VexaPageTest
{
protected:
    void ExpectTextsFit(CWnd& page, std::initializer_list<CMyButton*> buttons)
    {
        CClientDC dc(&page);
        for (CMyButton* button : buttons) {
            CFont* old = dc.SelectObject(&button->font);
            const CString text = button->GetWindowTextString();
            CRect rect;
            button->GetClientRect(&rect);
            EXPECT_LT(dc.GetTextExtent(text).cx, rect.Width()) << text.ToUtf8();
            dc.SelectObject(old);
        }
    }

    // Every temperature of the protocol fits the box it is drawn in (the step box's upper half).
    void ExpectTemperaturesFit(CMySegDlg& view)
    {
        UiTestKit::Render(&view);
        CClientDC dc(&view);
        CFont* old = dc.SelectObject(&view.m_valueFont.font);
        ASSERT_GT(view.Segments().GetCount(), 0);
        for (const CLinkNode<CSegItemInfo>* segment = view.Segments().head; segment != nullptr;
             segment = segment->next) {
            for (const CLinkNode<CStepItemInfo>* node = segment->value.m_lnkStep.head; node != nullptr;
                 node = node->next) {
                const CStepItemInfo& step = node->value;
                CString text;
                text.Format(u"%.1lf\u2103", static_cast<double>(step.m_fTemperature));
                // The label rectangle is the box less its margins.
                CRect box = step.m_rcTempLabel;
                box.InflateRect(ScaleX(12), ScaleY(2), ScaleX(12), ScaleY(4));
                EXPECT_LE(dc.GetTextExtent(text).cx, box.Width()) << text.ToUtf8();
                EXPECT_LE(std::abs(view.m_valueFont.logFont.lfHeight), box.Height()) << text.ToUtf8();
            }
        }
        dc.SelectObject(old);
    }
};

TEST_F(VexaPagesLookTest, ButtonTextsFitInBothLanguages)
{
    const CString face = g_strUiFontFace;
    const LanguageCase cases[] = {{CLanguageInfo::kEnglish, u"Arial", "en"},
                                  {CLanguageInfo::kChinese, u"黑体", "zh"}};
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.suffix);
        CLanguageInfo::GetInstance()->SetLanguage(c.language);
        g_strUiFontFace = c.face;
        AddAssay(u"SARS-CoV-2");
        AddAssay(u"Influenza A+B");
        Open();
        ExpectTextsFit(page->assays, {&page->assays.GetButton(CAssaySelDlg::IDC_OPEN_DATA),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_OPEN_TEMPLATE),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_DELETE_ASSAY),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_EXPORT_SAMPLE_IDS),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_EXPORT_REPORT),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_CUT_OFFS)});
        ExpectTextsFit(page->samples, {&page->samples.GetLoadButton()});
        page->assays.SelectRow(0);
        screencheck::Keep(UiTestKit::Render(window.get()), (std::string("vexa-assays-") + c.suffix).c_str());
        AnswerTips(1, IDNO);
        page->assays.ChooseAssay();
        page->assays.ShowWindow(SW_HIDE);
        page->samples.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
        ExpectTemperaturesFit(page->samples.GetProtocol());
        screencheck::Keep(UiTestKit::Render(window.get()), (std::string("vexa-samples-") + c.suffix).c_str());
        page->DestroyWindow();
        page.reset();
        window->DestroyWindow();
        window.reset();
        theApp.m_templateCatalogue.RemoveAll();
    }
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    g_strUiFontFace = face;
}

} // namespace
