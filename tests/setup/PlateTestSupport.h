#pragma once

// A plate in a recording host page, laid out as the hosts do (28-pixel headers) with cells of
// 60 x 50 pixels, so that well centres and header positions are easy to compute.

#include "controls/ScreenScale.h"
#include "external/language/CLanguageInfo.h"
#include "platform/CWnd.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "setup/CMySamPalteDlg.h"
#include "setup/SampleTypeTables.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

class PlateHostPage : public CWnd
{
public:
    std::vector<UINT> messages; // custom messages, in order

    BOOL CreateTop(CRect rect)
    {
        return CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER) {
            EXPECT_EQ(wParam, 0u);
            EXPECT_EQ(lParam, 0);
            messages.push_back(message);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int count = 0;
        for (UINT m : messages) {
            count += m == message ? 1 : 0;
        }
        return count;
    }
};

class PlateTest : public ::testing::Test
{
protected:
    static constexpr int kHeader = 28;
    static constexpr int kCellWidth = 60;
    static constexpr int kCellHeight = 50;
    // Client size with cells of exactly 60 x 50: the wells area starts after the headers and ends
    // a border before the edge; the cells share what is left but one border width.
    static constexpr int kWidth = 2 + kHeader + 12 * kCellWidth;
    static constexpr int kHeight = 2 + kHeader + 8 * kCellHeight;

    void SetUp() override
    {
        UiTestKit::Start();
        UiTestKit::Reset();
        g_dScaleX = g_dScaleY = g_dScaleMean = 1.0;
        CLanguageInfo* language = CLanguageInfo::GetInstance();
        ASSERT_EQ(
            language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
            CLanguageInfo::kLoaded);
        language->SetLanguage(CLanguageInfo::kEnglish);
        InitSampleTypeNames();
        InitSampleTypeIds();
        InitSampleTypeColors();
        InitSampleTypeAbbrs();
        ASSERT_TRUE(host.CreateTop(CRect(0, 0, kWidth + 20, kHeight + 20)));
        CreatePlate(kHeight);
    }

    void TearDown() override
    {
        plate.DestroyWindow();
        host.DestroyWindow();
        UiTestKit::Pump();
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }

    // As every host sets the plate up.
    void CreatePlate(int height)
    {
        ASSERT_TRUE(plate.Create(CMySamPalteDlg::kTemplateId, &host));
        plate.m_nRowHeaderWidth = kHeader;
        plate.m_nColHeaderHeight = kHeader;
        plate.m_bNotifyParent = TRUE;
        plate.m_bShowNumber = FALSE;
        plate.MoveWindow(0, 0, kWidth, height);
        plate.ShowWindow(SW_SHOW);
        ASSERT_EQ(plate.SetRowCount(8), 0);
        plate.EnableSingleClickSelect();
        UiTestKit::Pump();
    }

    // Centre of a well, in the plate's client coordinates.
    static CPoint Well(int row, int col)
    {
        return CPoint(kHeader + col * kCellWidth + kCellWidth / 2,
                      kHeader + row * kCellHeight + kCellHeight / 2);
    }
    static CPoint RowHeader(int row) { return CPoint(kHeader / 2, Well(row, 0).y); }
    static CPoint ColumnHeader(int col) { return CPoint(Well(0, col).x, kHeader / 2); }
    static CPoint Corner() { return CPoint(kHeader / 2, kHeader / 2); }
    static int Index(int row, int col) { return row * 12 + col; }

    std::set<int> Selected()
    {
        std::vector<int> wells;
        plate.GetSelectedWells(wells);
        return std::set<int>(wells.begin(), wells.end());
    }

    // Well records of a plate whose wells carry the given types (the rest stay empty).
    static std::vector<CTubeInfo> Records(const std::vector<int>& types, int channels = 0)
    {
        std::vector<CTubeInfo> records(96);
        for (int well = 0; well < 96; ++well) {
            records[well].m_nTubeIndex = well;
            records[well].InitDyeChannel(channels);
            if (well < static_cast<int>(types.size())) {
                records[well].SetSampleType(types[well]);
            }
        }
        return records;
    }

    static std::vector<CTubeInfo*> Pointers(std::vector<CTubeInfo>& records)
    {
        std::vector<CTubeInfo*> pointers;
        for (CTubeInfo& record : records) {
            pointers.push_back(&record);
        }
        return pointers;
    }

    PlateHostPage host;
    CMySamPalteDlg plate;
};
