#pragma once

// Answers the program's message boxes in tests of any window that shows them.

#include "controls/CMyGeneTipDlg.h"
#include "platform/CDialog.h"
#include "platform/UiTestKit.h"

#include <functional>

// The next `count` message boxes end with `result`; `keep` is handed each one's text.
inline void AnswerTips(int count, int result, const std::function<void(const CString&)>& keep)
{
    for (int i = 0; i < count; ++i) {
        UiTestKit::AnswerDialog([result, keep](CDialog& dialog) {
            auto& box = dynamic_cast<CMyGeneTipDlg&>(dialog);
            keep(box.textLabel.GetWindowTextString());
            box.result = result;
            box.EndDialog(result);
        });
    }
}
