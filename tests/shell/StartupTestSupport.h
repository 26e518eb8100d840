#pragma once

// Start-up and shut-down run end to end, headless: the login, the start page and the main window
// are answered by the test kit, in a private program folder (with the program's pictures) that
// has its own single-instance lock.

#include "controls/CMyGeneTipDlg.h"
#include "platform/CInstanceLock.h"
#include "platform/DesktopFunctions.h"
#include "platform/SyncFunctions.h"
#include "platform/UiTestKit.h"
#include "platform/WindowDefs.h"
#include "shell/CAmploraDlg.h"
#include "shell/CStartPageDlg.h"
#include "shell/CUserLoginDlg.h"
#include "simple/CVexaIvdDlg.h"
#include "tests/shell/ScreenGlobalsScope.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramFolderScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

class StartupTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        UseFreshProgramFolder();
        UiTestKit::Start();
        UiTestKit::Reset();
        SetScreenMetricsForTesting(1920, 1080, RECT{0, 0, 1920, 1030});
    }

    // A new private program folder with the language workbook and the pictures; its own lock.
    void UseFreshProgramFolder()
    {
        namespace fs = std::filesystem;
        m_folder.reset();
        m_folder = std::make_unique<ProgramFolderScope>();
        ::setenv("XDG_RUNTIME_DIR", File("").c_str(), 1);
        fs::create_directories(File("language"));
        fs::copy_file(std::string(AMPLORA_PROGRAM_DIR) + "/language/language.xlsx",
                      File("language/language.xlsx"));
        fs::create_directory_symlink(std::string(AMPLORA_PROGRAM_DIR) + "/BkPic", File("BkPic"));
    }

    std::string File(const std::string& name) const { return m_folder->File(name); }

    void TearDown() override
    {
        SetScreenMetricsForTesting(0, 0, RECT{0, 0, 0, 0});
        UiTestKit::WatchWaitCursor(nullptr);
        EXPECT_TRUE(UiTestKit::TakeProblems().empty());
    }

    // The login answered with a name and password typed into its fields and the login button;
    // look sees the dialog first.
    void AnswerLogin(const CString& name, const CString& password,
                     std::function<void(CUserLoginDlg&)> look = nullptr)
    {
        AnswerNextOf(kLogin, [name, password, look](CDialog& dialog) {
            auto& login = dynamic_cast<CUserLoginDlg&>(dialog);
            if (look) {
                look(login);
            }
            login.m_cbUser.SetText(name);
            login.m_edPassword.SetText(password);
            login.OnLogin();
        });
    }

    // The start page closes by itself once its worker has initialised the instruments.
    void AnswerStartPage(std::function<void(CDialog&)> look = nullptr)
    {
        AnswerNextOf(kStartPage, [look](CDialog& page) {
            UiTestKit::Pump();
            if (look) {
                look(page);
            }
            // A limit against a hang only: the worker's start-up is slow on a loaded machine.
            EXPECT_TRUE(UiTestKit::PumpUntil([&page] { return page.HasEnded(); }, 60000));
        });
    }

    // The main window answered by closing it, with the window's close or its close button (the
    // full main window's exit question answered yes); its class is recorded.
    void AnswerMainWindow(UINT closeButton = 0, std::function<void(CDialog&)> look = nullptr)
    {
        AnswerNextOf(kMainWindow, [this, closeButton, look](CDialog& dialog) {
            m_mainWindowClass = typeid(dialog).name();
            UiTestKit::Pump();
            if (look) {
                look(dialog);
            }
            // Both main windows ask before they close.
            if (dynamic_cast<CAmploraDlg*>(&dialog) != nullptr ||
                dynamic_cast<CVexaIvdDlg*>(&dialog) != nullptr) {
                AnswerNextOf(kMessageBox, [](CDialog& box) {
                    dynamic_cast<CMyGeneTipDlg&>(box).result = IDYES;
                    box.EndDialog(IDYES);
                });
            }
            if (closeButton == 0) {
                dialog.SendMessage(WM_CLOSE);
                return;
            }
            CWnd* button = dialog.GetDlgItem(static_cast<int>(closeButton));
            ASSERT_NE(button, nullptr);
            CRect rect;
            button->GetWindowRect(&rect);
            dialog.ScreenToClient(&rect);
            UiTestKit::MouseMove(&dialog, rect.CenterPoint());
            UiTestKit::Click(&dialog, rect.CenterPoint());
        });
    }

    // The start page may close by itself before the test kit's answer reaches it; that answer then
    // goes to the next dialog. So these answers go by the kind of dialog, not by their order.
    enum Kind
    {
        kLogin,
        kStartPage,
        kMainWindow,
        kMessageBox
    };
    void AnswerNextOf(Kind kind, std::function<void(CDialog&)> answer)
    {
        m_answers.push_back({kind, std::move(answer)});
        UiTestKit::AnswerDialog([this](CDialog& dialog) { AnswerByKind(dialog); });
    }
    void AnswerByKind(CDialog& dialog)
    {
        const Kind kind = dynamic_cast<CUserLoginDlg*>(&dialog) != nullptr   ? kLogin
                          : dynamic_cast<CStartPageDlg*>(&dialog) != nullptr ? kStartPage
                          : dynamic_cast<CMyGeneTipDlg*>(&dialog) != nullptr ? kMessageBox
                                                                             : kMainWindow;
        for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
            if (it->first == kind) {
                const auto answer = std::move(it->second);
                m_answers.erase(it);
                answer(dialog);
                return;
            }
        }
        ADD_FAILURE() << "no answer for a dialog of kind " << kind;
        dialog.EndDialog(IDCANCEL);
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

    // TRUE when nobody holds the single-instance lock (it is taken and given back again).
    static bool LockIsFree()
    {
        HANDLE probe = CreateMutex(nullptr, TRUE, u"AMPLORA_VEXA");
        const bool free = GetLastError() != ERROR_ALREADY_EXISTS;
        CloseHandle(probe);
        return free;
    }

    std::string ReadLog() const
    {
        namespace fs = std::filesystem;
        std::string all;
        if (!fs::exists(File("Log"))) {
            return all;
        }
        for (const auto& entry : fs::directory_iterator(File("Log"))) {
            const Bytes bytes = ReadBytes(entry.path().string());
            all.append(bytes.begin(), bytes.end());
        }
        return all;
    }

    // Start-up sets the screen's scales and faces for the whole process.
    ScreenGlobalsScope m_screen;
    std::unique_ptr<ProgramFolderScope> m_folder;
    std::string m_mainWindowClass;
    std::deque<std::pair<Kind, std::function<void(CDialog&)>>> m_answers;
};
