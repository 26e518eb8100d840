#pragma once

#include "controls/CFontSet.h"
#include "platform/CDateTimeCtrl.h"
#include "platform/Gdiplus.h"

#include <memory>

// The date picker with the kit's face: a white box with a grey frame, the date as
// year/month/day and a calendar icon at the right; the calendar itself is the platform's, worn
// in the kit's font and colours.
// With notify set, a date the user changes is posted to the parent (7045, id). With the show-none
// style a check box in the left square shows whether a date is held; with no date the face shows
// no text.
class CMyDateTimeCtrl : public CDateTimeCtrl, public CFontSet
{
public:
    using CFontSet::SetFont;
    using CWnd::SetFont;

    static constexpr UINT kDateChanged = WM_USER + 6021; // 7045: id, 0

    int notify = 0;
    int id = 1;

    // The face's text for the date held now: "2024/03/05", empty with no date.
    CString FaceText() const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The calendar opens in the kit's font and teal, in the program's language.
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    void DrawDateCheckBox(CDC& dc, int square, BOOL checked);

    std::unique_ptr<Gdiplus::Image> icon;
    bool iconLoaded = false;
};
