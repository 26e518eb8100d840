#include "platform/ToolkitLanguage.h"
#include "platform/UiTestKit.h"

#include <gtest/gtest.h>

// The file dialogs and the standard buttons are the toolkit's: in the Chinese program they
// speak Chinese, and English again after a switch back.
TEST(ToolkitLanguage, TheToolkitsOwnTextsFollowTheProgramsLanguage)
{
    UiTestKit::Start();
    const struct
    {
        const char* context;
        const char* source;
        const char16_t* chinese;
    } texts[] = {
        {"QFileDialog", "Look in:", u"查找范围："},
        {"QFileDialog", "File &name:", u"文件名称(&N)："},
        {"QPlatformTheme", "Cancel", u"取消"},
    };
    ASSERT_TRUE(SetToolkitLanguage(LANG_ID_CHINESE_SIMPLIFIED))
        << "the toolkit's Chinese translation is installed";
    for (const auto& text : texts) {
        EXPECT_EQ(ToolkitText(text.context, text.source), CString(text.chinese)) << text.source;
    }
    EXPECT_TRUE(SetToolkitLanguage(LANG_ID_ENGLISH_US));
    for (const auto& text : texts) {
        EXPECT_EQ(ToolkitText(text.context, text.source), CString::FromUtf8(text.source));
    }
}
