#pragma once

class CMyNewEdit;
class CMyStatic;

// The look the protocol dialogs give their fields and their labels: a rounded field in the
// interface face, grey when idle, teal while hovered or typed in, greyed when disabled.
void StylePopupEdit(CMyNewEdit& edit, int fontSize);
void StylePopupLabel(CMyStatic& label, int fontSize);
