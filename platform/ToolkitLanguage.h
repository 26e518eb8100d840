#pragma once

// The toolkit's own texts (its file dialogs, the standard buttons of its message boxes) in the
// program's language.

#include "platform/CString.h"
#include "platform/SystemInfo.h"

// LANG_ID_CHINESE_SIMPLIFIED or LANG_ID_ENGLISH_US. FALSE when the toolkit's translation is not
// installed; its texts then stay English.
BOOL SetToolkitLanguage(LANGID language);
// A text of the toolkit's own as it shows it now (context and source text as the toolkit names
// them), e.g. ToolkitText("QFileDialog", "Look in:").
CString ToolkitText(const char* context, const char* source);
