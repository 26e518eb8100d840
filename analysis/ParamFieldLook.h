#pragma once

class CMyCheckButton;
class CMyNewEdit;

// The look of the parameter fields of the filter dialog and the system settings page.

// Grey outline, teal while hovered or typed in; greyed when disabled.
void SetParamEditLook(CMyNewEdit& edit);
// The check-box image strip with a grey caption that turns teal while checked.
void SetParamCheckLook(CMyCheckButton& check);
