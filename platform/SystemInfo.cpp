/*
 * Answers questions about the machine from sysfs, the environment and the scheduler. The port list
 * is built by filtering directory entries by name, then by hardware, and sorting what remains
 * before the /dev/ prefix goes on. Each query falls back to a plain answer when its source gives
 * nothing: an empty list, English, or one core.
 */
#include "platform/SystemInfo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sched.h>

namespace fs = std::filesystem;

namespace {

bool isSerialName(const std::string& name)
{
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "ttymxc", "rfcomm"}) {
        const std::string head(prefix);
        // The name must be longer than the prefix, so a bare "ttyS" is refused.
        if (name.size() > head.size() && name.compare(0, head.size(), head) == 0) {
            return true;
        }
    }
    return false;
}

// A platform UART slot reports type 0 when no chip answers behind it.
bool hasHardware(const fs::path& entry)
{
    std::error_code error;
    if (!fs::exists(entry / "device", error)) {
        return false;
    }
    std::ifstream type(entry / "type");
    int value = -1;
    if (type >> value) {
        return value != 0;
    }
    // An entry with a device but no readable number in type counts as present.
    return true;
}

// ttyS2 before ttyS10.
bool naturalLess(const std::string& a, const std::string& b)
{
    const auto split = [](const std::string& name) {
        const std::size_t digits = name.find_first_of("0123456789");
        const std::string stem = name.substr(0, digits);
        // Without digits the number is -1, so the bare stem sorts before its numbered names.
        // "ttyS10" splits into "ttyS" and 10, and 2 < 10 puts ttyS2 first.
        const long number =
            digits == std::string::npos ? -1 : std::strtol(name.c_str() + digits, nullptr, 10);
        return std::make_pair(stem, number);
    };
    return split(a) < split(b);
}

} // namespace

std::vector<CString> GetSerialPortNames(const std::string& sysClassTty)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error argument, a directory that cannot be opened gives an empty range instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(sysClassTty, error)) {
        const std::string name = entry.path().filename().string();
        if (isSerialName(name) && hasHardware(entry.path())) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), naturalLess);
    std::vector<CString> ports;
    for (const std::string& name : names) {
        ports.push_back(CString::FromUtf8("/dev/" + name));
    }
    return ports;
}

LANGID GetUserDefaultUILanguage()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset; the first one with a value decides alone.
        if (!value || !*value) {
            continue;
        }
        const std::string locale(value);
        if (locale == "C" || locale == "POSIX" || locale.compare(0, 2, "C.") == 0) {
            return LANG_ID_ENGLISH_US;
        }
        // Only the first two letters count, so "zh_TW" also gives simplified Chinese.
        return locale.compare(0, 2, "zh") == 0 ? LANG_ID_CHINESE_SIMPLIFIED : LANG_ID_ENGLISH_US;
    }
    return LANG_ID_ENGLISH_US;
}

int UsableProcessorCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return std::max(1, CPU_COUNT(&allowed));
    }
    // Reached when the affinity call fails, as it can when the kernel's mask is larger than
    // cpu_set_t. hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
