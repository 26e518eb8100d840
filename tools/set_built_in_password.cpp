// Changes the password that the built-in accounts ("user", "admin", "KZTV") share, in the
// configuration database of a program folder. The password is read from standard input (unseen
// at a terminal), so it never stands on a command line, in the shell's history or on the screen.
//
//   set_built_in_password <program folder>      then type the new password and Enter

#include "external/cyclonix/CConfigureDB.h"
#include "external/devora/CLogManager.h"
#include "platform/ConsoleInput.h"

#include <cstdio>
#include <string>

namespace {

int Fail(const char* message)
{
    std::fprintf(stderr, "set_built_in_password: %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: set_built_in_password <program folder>  (password on standard input)\n");
        return 2;
    }
    std::printf("New password of the built-in accounts: ");
    std::fflush(stdout);
    std::string password;
    if (!ReadHiddenLine(password) || password.empty()) {
        return Fail("no password given on standard input; nothing was changed");
    }
    const CString folder = CString::FromUtf8(argv[1]);
    // The database names in the program folder's log why a file could not be opened.
    CLogManager::GetInstance()->Initialize(folder);
    CConfigureDB* database = CConfigureDB::GetInstance();
    const int opened = database->Open(folder);
    const int result =
        opened == CConfigureDB::CDB_OK ? database->SetBuiltInPassword(CString::FromUtf8(password)) : opened;
    CConfigureDB::DestroyInstance();
    CLogManager::DestroyInstance();
    if (opened != CConfigureDB::CDB_OK) {
        return Fail("the configuration database of that folder could not be opened; its Log folder says why");
    }
    if (result != CConfigureDB::CDB_OK) {
        return Fail("the new password could not be stored; the old one still holds");
    }
    std::printf("The built-in accounts' password is changed.\n");
    return 0;
}
