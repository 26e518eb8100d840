// The built-in accounts' password changed with the tool, as an administrator would: the program
// run with the new password on standard input, then the configuration database asked.

#include "external/cyclonix/CConfigureDB.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

namespace {

constexpr const char16_t* kFirstPassword = u"580739";

class SetBuiltInPasswordTest : public ::testing::Test
{
protected:
    // Exit status of the tool run on the folder with input on its standard input.
    int RunTool(const std::string& input) const
    {
        const std::string command = "printf '%s' '" + input + "' | " + AMPLORA_SET_PASSWORD_TOOL + " '" +
                                    folder.Path().string() + "' > /dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // 1 when the built-in accounts take the password in the folder's database.
    int Accepts(const CString& password) const
    {
        CConfigureDB* database = CConfigureDB::GetInstance();
        EXPECT_EQ(database->Open(CString::FromUtf8(folder.Path().string())), CConfigureDB::CDB_OK);
        const int accepted = database->CheckBuiltInPassword(password);
        CConfigureDB::DestroyInstance();
        return accepted;
    }

    TempFolder folder;
};

TEST_F(SetBuiltInPasswordTest, NewPasswordReplacesTheFirstOne)
{
    ASSERT_EQ(Accepts(kFirstPassword), 1);
    ASSERT_EQ(RunTool("Lab-2026 secret\n"), 0);
    EXPECT_EQ(Accepts(u"Lab-2026 secret"), 1);
    EXPECT_EQ(Accepts(kFirstPassword), 0);
}

TEST_F(SetBuiltInPasswordTest, NoPasswordChangesNothing)
{
    for (const std::string input : {"", "\n"}) {
        SCOPED_TRACE("input \"" + input + "\"");
        EXPECT_EQ(RunTool(input), 1);
        EXPECT_EQ(Accepts(kFirstPassword), 1);
    }
}

} // namespace
