#pragma once

// One screen of the layout tests' table applied while the scope lives: its scales, its language
// and the face the program draws that language in. All of them go back to what they were when the scope ends,
// so a failed check leaves the next case and the next test their own screen.

#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "tests/support-ui/ScreensInBothLanguages.h"
#include "tests/support/RestoreOnExit.h"

class ScreenCaseScope
{
public:
    explicit ScreenCaseScope(const tagScreenCase& screen)
    {
        g_dScaleX = screen.x;
        g_dScaleY = screen.y;
        g_dScaleMean = (screen.x + screen.y) / 2.0;
        CLanguageInfo::GetInstance()->SetLanguage(screen.chinese ? CLanguageInfo::kChinese
                                                                 : CLanguageInfo::kEnglish);
        g_strUiFontFace = FaceOf(screen);
    }
    // The faces a language switch gives the program.
    static CString FaceOf(const tagScreenCase& screen) { return screen.chinese ? u"黑体" : u"Arial"; }
    ~ScreenCaseScope() { CLanguageInfo::GetInstance()->SetLanguage(m_nLanguage); }
    ScreenCaseScope(const ScreenCaseScope&) = delete;
    ScreenCaseScope& operator=(const ScreenCaseScope&) = delete;

private:
    // Saved before the constructor's body applies the screen.
    RestoreOnExit<double, double, double, CString> m_screen{g_dScaleX, g_dScaleY, g_dScaleMean,
                                                            g_strUiFontFace};
    int m_nLanguage = CLanguageInfo::GetInstance()->GetLanguage();
};
