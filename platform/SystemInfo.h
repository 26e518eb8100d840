#pragma once

// What the program asks about the machine: serial ports, the user's interface language and the
// cores it may run on.

#include "platform/CString.h"

#include <string>
#include <vector>

typedef WORD LANGID;

// Serial devices present ("/dev/ttyUSB0", "/dev/ttyS0", ...), sorted. Built-in UART slots the
// kernel lists without hardware behind them are left out. sysClassTty is for tests.
std::vector<CString> GetSerialPortNames(const std::string& sysClassTty = "/sys/class/tty");

// LANG_ID_CHINESE_SIMPLIFIED (2052) when the user's locale is Chinese, else LANG_ID_ENGLISH_US
// (1033). Looks at LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in the order the C library does.
LANGID GetUserDefaultUILanguage();

// How many cores this process may run on at once (those its affinity allows, as taskset or a
// container set it), at least 1.
int UsableProcessorCount();
