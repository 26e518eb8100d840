// The sub-pages as a person sees them on every screen in English and Chinese: every button's text fits its
// button, every temperature its step's box. With AMPLORA_SCREENS_DIR set, the renders are saved there as PNG
// to look at.

#include "VexaPageTestSupport.h"

#include "platform/CClientDC.h"
#include "platform/CImage.h"
#include "tests/shell/ScreenCheckSupport.h"
#include "tests/support-ui/ScreenCaseScope.h"

namespace {

// Measures the live controls and needs no reference pictures: text sizes come from a device
// context with the control's own font selected, and label ends from the pixels of a render. The
// test applies a screen case, builds the window and page under it, and only then calls the
// helpers, because fonts, rectangles and ScaleX/ScaleY must all belong to the same scale. Most
// checks are EXPECTs, so one text that does not fit still lets the others on that screen be
// measured.
class VexaPagesLookTest : public VexaPageTest
{
protected:
    // Each caption reads whole: on one line, or (a button that wraps) on lines no wider than the
    // button that together fit its height.
    void ExpectTextsFit(CWnd& page, std::initializer_list<CMyButton*> buttons)
    {
        CClientDC dc(&page);
        for (CMyButton* button : buttons) {
            CFont* old = dc.SelectObject(&button->font);
            const CString text = button->GetWindowTextString();
            CRect rect;
            button->GetClientRect(&rect);
            // A caption narrower than the button needs no wrapping. The old font goes back on this
            // early way out too, since the next button selects its own into the same context.
            if (dc.GetTextExtent(text).cx < rect.Width()) {
                dc.SelectObject(old);
                continue;
            }
            EXPECT_TRUE(button->wrapText) << text.ToUtf8() << " is wider than its button";
            // Word breaking cannot split a word, so each must fit alone. "Export report" is
            // measured as 0 to 6 and 7 to 13; start then becomes 14, past the length, and the loop
            // ends. A caption without spaces counts as one word.
            int start = 0;
            while (start < text.GetLength()) {
                int end = text.Find(u' ', start);
                end = end < 0 ? text.GetLength() : end;
                EXPECT_LT(dc.GetTextExtent(text.Mid(start, end - start)).cx, rect.Width()) << text.ToUtf8();
                start = end + 1;
            }
            // DT_CALCRECT draws nothing: it keeps the given width and sets the rectangle's height
            // to that of the wrapped lines.
            CRect lines(0, 0, rect.Width(), 0);
            dc.DrawText(text, &lines, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
            EXPECT_LE(lines.Height(), rect.Height()) << text.ToUtf8();
            dc.SelectObject(old);
        }
    }

    // The labels painted left of the report-template and comments fields end clear of them.
    void ExpectLabelsClearOfTheirFields(CAssaySelDlg& assays)
    {
        const CImage shot = UiTestKit::Render(&assays);
        for (CWnd* field : {static_cast<CWnd*>(&assays.GetReportTemplateCombo()),
                            static_cast<CWnd*>(&assays.GetCommentsEdit())}) {
            CRect rect;
            field->GetWindowRect(&rect);
            assays.ScreenToClient(&rect);
            // The scan starts 10 design pixels left of x 1076 and takes its first pixel, one row
            // below the field's top, as the background, so no label ink may lie there.
            const int from = ScaleX(1076) - ScaleX(10);
            const COLORREF background = shot.GetPixel(from, rect.top + 1);
            int inkRight = 0;
            for (int x = from; x < rect.left; ++x) {
                for (int y = rect.top; y < rect.bottom; ++y) {
                    if (shot.GetPixel(x, y) != background) {
                        // Columns run left to right, so the last value stored is the exclusive
                        // right edge of the ink. Zero means no ink was found, which fails the
                        // first check below.
                        inkRight = x + 1;
                    }
                }
            }
            EXPECT_GT(inkRight, 0) << field->GetDlgCtrlID() << ": its label";
            EXPECT_LE(inkRight, rect.left - ScaleX(10)) << field->GetDlgCtrlID() << ": its label";
        }
    }

    // Every temperature of the protocol fits the box it is drawn in (the step box's upper half).
    void ExpectTemperaturesFit(CMySegDlg& view)
    {
        // The picture itself is dropped; the view is painted once before its font and step
        // rectangles are read.
        UiTestKit::Render(&view);
        CClientDC dc(&view);
        CFont* old = dc.SelectObject(&view.m_valueFont.font);
        // Without a segment the loops below would check nothing and still pass.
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
                // Puts the margins back: at scale 1 the box becomes 24 wider and 6 higher than the
                // label.
                box.InflateRect(ScaleX(12), ScaleY(2), ScaleX(12), ScaleY(4));
                EXPECT_LE(dc.GetTextExtent(text).cx, box.Width()) << text.ToUtf8();
                // A font height may be negative, meaning character height, so only its size is
                // compared.
                EXPECT_LE(std::abs(view.m_valueFont.logFont.lfHeight), box.Height()) << text.ToUtf8();
            }
        }
        dc.SelectObject(old);
    }
};

TEST_F(VexaPagesLookTest, ButtonTextsFitOnEveryScreenInBothLanguages)
{
    for (const tagScreenCase& screen : kScreensInBothLanguages) {
        SCOPED_TRACE(screen.name);
        const ScreenCaseScope onScreen(screen);
        // Adding 0.5 rounds before the cast cuts: 1920 * (1280 / 1920) may come out just under
        // 1280 and would otherwise give 1279.
        const std::string suffix = std::string(screen.chinese ? "zh-" : "en-") +
                                   std::to_string(static_cast<int>(1920 * screen.x + 0.5));
        AddAssay(u"SARS-CoV-2");
        AddAssay(u"Influenza A+B");
        Open();
        ExpectTextsFit(page->assays, {&page->assays.GetButton(CAssaySelDlg::IDC_OPEN_DATA),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_OPEN_TEMPLATE),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_DELETE_ASSAY),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_EXPORT_SAMPLE_IDS),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_EXPORT_REPORT),
                                      &page->assays.GetButton(CAssaySelDlg::IDC_CUT_OFFS)});
        ExpectLabelsClearOfTheirFields(page->assays);
        ExpectTextsFit(page->samples, {&page->samples.GetLoadButton()});
        page->assays.SelectRow(0);
        screencheck::Keep(UiTestKit::Render(window.get()), ("vexa-assays-" + suffix).c_str());
        // The answer must be in place before ChooseAssay raises its question; IDNO declines
        // loading samples.
        AnswerTips(1, IDNO);
        page->assays.ChooseAssay();
        // The test page's ShowSubPage only records the number it is given, so the sub-pages are
        // swapped by hand here.
        page->assays.ShowWindow(SW_HIDE);
        page->samples.ShowWindow(SW_SHOW);
        UiTestKit::Pump();
        ExpectTemperaturesFit(page->samples.GetProtocol());
        screencheck::Keep(UiTestKit::Render(window.get()), ("vexa-samples-" + suffix).c_str());
        // The page goes before the window that contains it. Both pointers are reset so that
        // TearDown does not destroy them again, and the catalogue is emptied so that the next
        // screen also starts with two assays.
        page->DestroyWindow();
        page.reset();
        window->DestroyWindow();
        window.reset();
        theApp.m_templateCatalogue.RemoveAll();
    }
}

} // namespace
