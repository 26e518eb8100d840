#pragma once

// Drives the analysis parameter dialogs headless: runs one modally, clicks its buttons, and
// edits its grids the way a user does (double-click, type, Enter).

#include "controls/CMyGeneTipDlg.h"
#include "controls/CMyLstCtrl.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CDialog.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ParamDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        ASSERT_EQ(CLanguageInfo::GetInstance()->InitLanguageText(
                      CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
                  CLanguageInfo::kLoaded);
        CLanguageInfo::GetInstance()->SetLanguage(CLanguageInfo::kEnglish);
    }

    // Runs the dialog; play acts on it while it is shown and ends it (or leaves it open to be
    // cancelled and reported). Tip boxes shown on the way are answered and their texts kept.
    template <class Dialog> INT_PTR Run(Dialog& dialog, const std::function<void(Dialog&)>& play)
    {
        UiTestKit::AnswerDialog([&play](CDialog& shown) {
            UiTestKit::Pump();
            play(dynamic_cast<Dialog&>(shown));
            UiTestKit::Pump();
        });
        return dialog.DoModal();
    }

    static void Click(CDialog& dialog, UINT id)
    {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        CRect rect;
        control->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        UiTestKit::Click(&dialog, rect.CenterPoint());
        UiTestKit::Pump();
    }

    static CPoint CellPoint(const CMyLstCtrl& grid, int row, int col)
    {
        const int x =
            grid.m_rcCells.left - grid.m_nHOffset + grid.GetColumnX(col) + grid.GetColumn(col)->nWidth / 2;
        const int y =
            grid.m_rcCells.top - grid.m_nVOffset + grid.GetRowY(row) + grid.GetRowInfo(row)->nHeight / 2;
        return CPoint(x, y);
    }

    static void ClickCell(CMyLstCtrl& grid, int row, int col)
    {
        UiTestKit::Click(&grid, CellPoint(grid, row, col));
        UiTestKit::Pump();
    }

    // Replaces a text cell's contents as a user does; false when no editor opened.
    static bool TypeInto(CMyLstCtrl& grid, int row, int col, const CString& text)
    {
        UiTestKit::DoubleClick(&grid, CellPoint(grid, row, col));
        UiTestKit::Pump();
        if (!grid.m_edit.IsWindowVisible()) {
            return false;
        }
        UiTestKit::PressKey(VK_END);
        for (int i = grid.m_edit.GetText().GetLength(); i > 0; --i) {
            UiTestKit::PressKey(VK_BACK);
        }
        UiTestKit::TypeText(text);
        UiTestKit::PressKey(VK_RETURN);
        UiTestKit::Pump();
        return true;
    }

    // Replaces the text of a field as a user does.
    static void TypeInto(CMyNewEdit& edit, const CString& text)
    {
        CRect rect;
        edit.GetClientRect(&rect);
        UiTestKit::Click(&edit, rect.CenterPoint());
        UiTestKit::PressKey(VK_END);
        for (int i = edit.GetText().GetLength(); i > 0; --i) {
            UiTestKit::PressKey(VK_BACK);
        }
        UiTestKit::TypeText(text);
        UiTestKit::Pump();
    }

    static void ClickControl(CWnd& control)
    {
        CRect rect;
        control.GetClientRect(&rect);
        UiTestKit::Click(&control, rect.CenterPoint());
        UiTestKit::Pump();
    }

    // Answers the next tip box with OK and remembers its text; call it from play, before the
    // action that shows the tip.
    void AnswerTip()
    {
        UiTestKit::AnswerDialog([this](CDialog& box) {
            m_tips.push_back(dynamic_cast<CMyGeneTipDlg&>(box).text);
            box.EndDialog(IDOK);
        });
    }

    std::vector<CString> m_tips;
};
