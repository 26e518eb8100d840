#pragma once

// The look of the parameter fields of the defaults and filter dialogs, so both dialogs show their
// numbers and switches alike.

class CMyCheckButton;
class CMyNewEdit;

// Grey outline turning teal under the mouse and with the focus, white body (pale grey when
// disabled), dark blue-grey text in the interface face at 18 design pixels.
void SetParamEditLook(CMyNewEdit& edit);
// The four-frame check box strip, caption grey and teal while ticked, same font as the edits.
void SetParamCheckLook(CMyCheckButton& box);
