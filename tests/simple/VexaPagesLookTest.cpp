// The sub-pages as a person sees them, in English and Chinese: every button's text fits its
// button. With AMPLORA_SCREENS_DIR set, the renders are saved there as PNG to look at.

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
};

TEST_F(VexaPagesLookTest, ButtonTextsFitInBothLanguages)
{
    const CString face = g_strUiFontFace;
    const LanguageCase cases[] = {{CLanguageInfo::kEnglish, u"Arial", "en"}, {CLanguageInfo::kChinese, u"黑体", "zh"}};
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.suffix);
        CLanguageInfo::GetInstance()->SetLanguage(c.language);
        g_strUiFontFace = c.face;
        AddAssay(u"SARS-CoV-2");
        AddAssay(u"Influenza A+B");
        Open();
        ExpectTextsFit(page->assays,
                       {&page->assays.GetButton(CAssaySelDlg::IDC_OPEN_DATA),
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
