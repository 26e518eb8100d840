#include "tests/support/TempFolder.h"

#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

TEST(SerialPorts, ListsDevicesWithHardwareInNaturalOrder)
{
    TempFolder sys;
    const auto addPort = [&](const std::string& name, bool device, const char* type) {
        std::filesystem::create_directories(sys.Path() / name);
        if (device) {
            std::filesystem::create_directories(sys.Path() / name / "device");
        }
        if (type) {
            std::ofstream(sys.Path() / name / "type") << type;
        }
    };
    addPort("ttyS0", true, "4");
    addPort("ttyS1", true, "0"); // an empty UART slot
    addPort("ttyS10", true, "4");
    addPort("ttyS2", true, "4");
    addPort("ttyUSB0", true, nullptr);
    addPort("ttyACM1", true, nullptr);
    addPort("tty5", false, nullptr); // a virtual console
    addPort("ptmx", false, nullptr);
    const std::vector<CString> expected{u"/dev/ttyACM1", u"/dev/ttyS0", u"/dev/ttyS2", u"/dev/ttyS10",
                                        u"/dev/ttyUSB0"};
    EXPECT_EQ(GetSerialPortNames(sys.Path().string()), expected);
    EXPECT_TRUE(GetSerialPortNames((sys.Path() / "missing").string()).empty());
}

TEST(UiLanguage, ChineseOnlyForAChineseLocale)
{
    struct Case
    {
        const char* language;
        const char* lcAll;
        const char* lang;
        LANGID expected;
    };
    const Case cases[] = {
        {"", "", "zh_CN.UTF-8", LANG_ID_CHINESE_SIMPLIFIED},
        {"", "", "en_US.UTF-8", LANG_ID_ENGLISH_US},
        {"", "zh_TW.UTF-8", "en_US.UTF-8", LANG_ID_CHINESE_SIMPLIFIED},
        {"en_GB:zh_CN", "", "zh_CN.UTF-8", LANG_ID_ENGLISH_US},
        {"", "C.UTF-8", "zh_CN.UTF-8", LANG_ID_ENGLISH_US},
        {"", "", "", LANG_ID_ENGLISH_US},
    };
    for (const Case& c : cases) {
        setenv("LANGUAGE", c.language, 1);
        setenv("LC_ALL", c.lcAll, 1);
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(GetUserDefaultUILanguage(), c.expected) << c.language << "|" << c.lcAll << "|" << c.lang;
    }
}
