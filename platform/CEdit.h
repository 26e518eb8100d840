#pragma once

// The desktop's plain edit control. The program's own edit derives from it and replaces all of
// its text handling (it overrides every handler below), so for that class this is only the
// window and what a dialog asks an edit: it wants characters and arrow keys, while Tab, Enter
// and Esc stay with the dialog.
//
// Used on its own, it is a plain text field: the window text is what it holds, the caret and
// the selection move with the mouse and the keys, Ctrl+A/C/X/V select, copy, cut and paste.
// With ES_MULTILINE the text wraps at the field's width and holds line breaks ("\r\n", as the
// desktop's edit keeps them; a lone "\n" or "\r" from elsewhere also breaks the line); with
// ES_WANTRETURN Enter types a line break instead of reaching the dialog; ES_AUTOVSCROLL keeps
// the caret's line in view, and WS_VSCROLL adds a vertical scroll bar. Esc always goes to the
// dialog, as Cancel. WS_BORDER draws a one-pixel frame.

#include "platform/CWnd.h"
#include "platform/Colors.h"

#include <memory>

constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;

class CEdit : public CWnd
{
public:
    CEdit();
    ~CEdit() override;

    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Selection as text positions (UTF-16 units); start equals end for a bare caret.
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // Replaces the selection (or inserts at the caret), as typing does.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    // Lines as shown, wrapped lines counted.
    int GetLineCount() const;
    int GetFirstVisibleLine() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The colours an owner gives the field, as the desktop lets a dialog colour its edits: the
    // text, and the frame without and with the caret.
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crFrame = RGB(122, 122, 122);
    COLORREF m_crFocusFrame = RGB(0, 120, 215);

protected:
    UINT OnGetDlgCode() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    struct Field;
    void Layout() const;
    void TextChanged();
    void MoveCaretTo(int position, bool extend);
    void MoveByLines(int lines, bool extend);
    void ScrollToLine(int topLine);
    void KeepCaretInView();
    void PlaceCaret();
    void DeleteRange(int from, int to);
    void CopySelection() const;
    void Paste();
    int PositionAt(CPoint point) const;
    bool OnScrollBar(CPoint point);

    std::unique_ptr<Field> m_field;
};
