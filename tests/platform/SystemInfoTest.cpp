/*
 * Checks what is read from the system: the serial ports, the user interface language and the
 * number of usable cores. The ports come from a folder tree built for the test, so the result does
 * not depend on the machine's hardware. The language and core tests instead change the process's
 * own environment and affinity mask before asking.
 */
#include "tests/support/TempFolder.h"

#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <sched.h>

TEST(SerialPorts, ListsDevicesWithHardwareInNaturalOrder)
{
    TempFolder sys;
    // Builds one port entry. A null type leaves the type file out, which must not hide a port that
    // has a device folder.
    const auto addPort = [&](const std::string& name, bool device, const char* type) {
        std::filesystem::create_directories(sys.Path() / name);
        if (device) {
            std::filesystem::create_directories(sys.Path() / name / "device");
        }
        if (type) {
            std::ofstream(sys.Path() / name / "type") << type;
        }
    };
    // ttyS10 is created before ttyS2 but must be listed after it: numbers compare by value, not
    // character by character.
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
    // The rows pin the order of precedence: LC_ALL beats LANG, and the first entry of LANGUAGE
    // beats a Chinese LANG. An empty variable counts as not set.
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
        // A value inherited from the caller's environment could otherwise override LANG and upset
        // the expectations.
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(GetUserDefaultUILanguage(), c.expected) << c.language << "|" << c.lcAll << "|" << c.lang;
    }
}

// A process kept to one core (taskset, a container's cores) is told one core, not the machine's
// count: threads beyond it would only take turns.
TEST(UsableProcessors, TheCoresTheProcessMayRunOn)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(UsableProcessorCount(), CPU_COUNT(&allowed));
    // Core 0 may be outside the allowed set, so the first permitted one is searched for. A running
    // process has at least one, which ends the loop.
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // Kept in a variable so that the full mask is restored before the result is judged.
    const int onOneCore = UsableProcessorCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(onOneCore, 1);
}
