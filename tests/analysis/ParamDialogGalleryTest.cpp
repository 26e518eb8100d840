// The four analysis parameter dialogs on a six-channel document, for a person to look at: with
// AMPLORA_PARAM_PNG set it saves them as <AMPLORA_PARAM_PNG>-<dialog>-<en|zh>.png.

#include "ParamDialogTestKit.h"
#include "analysis/CAnaAmlParamDlg.h"
#include "analysis/CAnaMeltParamDlg.h"
#include "analysis/CCrossSetDlg.h"
#include "analysis/CFilterParamSetDlg.h"
#include "controls/ScreenScale.h"
#include "external/cyclonix/CDataAnalysisPara.h"
#include "external/cyclonix/CExperimentData.h"
#include "platform/DesktopFunctions.h"
#include "platform/FileSystem.h"

#include <cstdlib>
#include <string>

namespace {

// The output path is rebuilt from AMPLORA_PARAM_PNG on each call. The variable must be set by
// then, because a std::string cannot be made from the null that getenv returns otherwise; the test
// checks it before the first dialog. A picture that fails to save is reported, but the remaining
// dialogs are still shown.
void Save(CWnd& wnd, const std::string& what, const char* language)
{
    const std::string path = std::string(std::getenv("AMPLORA_PARAM_PNG")) + "-" + what + "-" + language + ".png";
    EXPECT_EQ(UiTestKit::Render(&wnd).Save(CString::FromUtf8(path)), 0) << path;
}

template <class Dialog> void Show(Dialog& dialog, const std::string& what, const char* language)
{
    // The answer has to be registered before DoModal, which does not return until the dialog has
    // ended. EndDialog inside the answer is what lets the test go on to the next dialog.
    UiTestKit::AnswerDialog([&](CDialog& shown) {
        UiTestKit::Pump();
        Save(shown, what, language);
        shown.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

} // namespace

TEST_F(ParamDialogTest, GalleryOfTheParameterDialogs)
{
    if (std::getenv("AMPLORA_PARAM_PNG") == nullptr) {
        GTEST_SKIP() << "set AMPLORA_PARAM_PNG to save the dialogs";
    }
    g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
    // The pictures of the check boxes are found from the program folder.
    SetProgramFolderForTesting(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/"));
    SetScreenMetricsForTesting(1920, 1030, RECT{0, 0, 1920, 1030});
    CExperimentData doc;
    const std::vector<CString> dyes = {u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX", u"MOT"};
    doc.InitDyeChannelInfo(dyes, std::vector<COLORREF>(dyes.size(), 0));
    doc.SetFilterList(CExperimentData::DefaultFilterList());
    CDataAnalysisPara* para = doc.GetAnalysisPara();
    // The melt rows have to exist before GetMeltCurveParaBy fills them in below, whereas the
    // amplification rows are created here one by one and handed over. Melt channel numbers count
    // from 1, so FAM at index 0 gets 1.
    para->SetMeltCurveParaCount(6);
    for (int i = 0; i < 6; ++i) {
        auto* row = new tagAnaAmplifyPara();
        row->strDye = dyes[static_cast<size_t>(i)];
        para->AddAmplifyPara(row);
        para->GetMeltCurveParaBy(i)->nChannelNo = i + 1;
        para->GetMeltCurveParaBy(i)->strDye = dyes[static_cast<size_t>(i)];
        para->GetMeltCurveParaBy(i)->strChannelName = dyes[static_cast<size_t>(i)];
    }
    // A second row for VIC, next to the plain one from the loop: seven amplification rows for six
    // channels.
    auto* target = new tagAnaAmplifyPara();
    target->strDye = u"VIC";
    target->strTarget = u"IC";
    para->AddAmplifyPara(target);
    // Indexes follow the dye list above, so [0][2] pairs FAM with VIC, [1][3] Cy5 with Cy5.5 and
    // [2][4] VIC with ROX.
    doc.m_ppAmpCrosstalk[0][2] = doc.m_ppMeltCrosstalk[0][2] = 0.14f;
    doc.m_ppAmpCrosstalk[1][3] = doc.m_ppMeltCrosstalk[1][3] = 0.15f;
    doc.m_ppAmpCrosstalk[2][4] = doc.m_ppMeltCrosstalk[2][4] = 0.03f;
    for (int languageNo : {CLanguageInfo::kEnglish, CLanguageInfo::kChinese}) {
        // The language is switched before the dialogs are constructed, and each pass constructs
        // new ones: four dialogs in two languages give eight pictures.
        CLanguageInfo::GetInstance()->SetLanguage(languageNo);
        const char* suffix = languageNo == CLanguageInfo::kEnglish ? "en" : "zh";
        CAnaAmlParamDlg amplification(para);
        Show(amplification, "amplification", suffix);
        CAnaMeltParamDlg melt(&doc);
        Show(melt, "melt", suffix);
        CCrossSetDlg crosstalk(&doc);
        Show(crosstalk, "crosstalk", suffix);
        CFilterParamSetDlg filter(&doc);
        Show(filter, "filter", suffix);
    }
    // Language, screen metrics and program folder outlive this test, so they are reset for
    // whatever runs next in the same process.
    CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
    SetProgramFolderForTesting(CString());
}
