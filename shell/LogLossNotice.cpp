#include "shell/LogLossNotice.h"

#include "controls/CMyGeneTipDlg.h"
#include "external/devora/CLogManager.h"
#include "external/language/LanguageText.h"
#include "platform/UiLoop.h"

#include <atomic>
#include <memory>

namespace {
constexpr int kTextLogNotWritten = 1643;
} // namespace

void WatchLogLoss()
{
    auto told = std::make_shared<std::atomic<bool>>(false);
    // The log tells on whatever thread wrote, with itself locked: the notice is only queued here.
    CLogManager::GetInstance()->SetLostLineObserver([told](const CString& file) {
        if (told->exchange(true)) {
            return;
        }
        PostToUiThread([file] {
            CString text;
            text.Format(Text(kTextLogNotWritten), file);
            ShowWarning(text);
        });
    });
}
