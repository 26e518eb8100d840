// Random input against the readers of outside text: formats from the language table, settings
// files, bytes from files and peers. Run under the sanitizers, these catch undefined behaviour
// that hand-picked cases miss. Seeds are fixed so a failure reproduces.

#include "tests/support/TempFolder.h"

#include "platform/CString.h"
#include "platform/FileSystem.h"
#include "platform/ProfileFunctions.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>

// Builds 20000 formats of 0 to 11 characters and hands each the same arguments. The text itself is
// not checked, only its length; the rest is left to the sanitizers.
TEST(Robustness, RandomFormatsNeverMisbehave)
{
    std::mt19937 random(20251217);
    // The repeated percent signs make it likelier that a spec starts; the other characters are
    // mostly flags, digits, length prefixes and conversion letters.
    const std::u16string alphabet = u"%%%%-+ #0*.123456789hlLIqjztwdiuoxXcCsSfFeEgGaApn黑";
    const CString text(u"文本");
    const char16_t* nullText = nullptr;
    for (int round = 0; round < 20000; ++round) {
        std::u16string format;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            format.push_back(alphabet[random() % alphabet.size()]);
        }
        CString out;
        // The arguments ignore what the format asks for, so specs often meet a value of another
        // type, among them the smallest long long, NaN, infinity and a null text.
        out.Format(CString(format), -1, std::numeric_limits<long long>::min(), std::nan(""), text, nullText,
                   u'x', std::numeric_limits<double>::infinity(), 4000000000u, "utf8",
                   static_cast<void*>(&out), -1e300);
        // Allows about 4200 units for each possible character, so a long random width has to be
        // capped to pass.
        EXPECT_LE(out.GetLength(), 12 * 4200) << CString(format);
    }
}

TEST(Robustness, TextConversionsAreStableOnRandomBytes)
{
    std::mt19937 random(7);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 16);
        for (int i = 0; i < length; ++i) {
            bytes.push_back(static_cast<char>(random() & 0xFF));
        }
        const std::u16string once = Utf8ToUtf16(bytes);
        const std::string utf8 = Utf16ToUtf8(once);
        // After one pass everything is valid, so a second pass changes nothing.
        EXPECT_EQ(Utf8ToUtf16(utf8), once);

        // Random units can hold unpaired surrogates, which valid UTF-8 cannot carry. So the units
        // are not expected back, only the UTF-8 made from them.
        std::u16string units;
        for (int i = 0; i < length; ++i) {
            units.push_back(static_cast<char16_t>(random() & 0xFFFF));
        }
        const std::string converted = Utf16ToUtf8(units);
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(converted)), converted);
    }
}

TEST(Robustness, ProfileReaderSurvivesDamagedFiles)
{
    TempFolder folder;
    const std::string path = folder.File("LisSet.ini");
    const CString program = CString::FromUtf8(path);
    std::mt19937 random(11);
    const std::string pieces[] = {"[",    "]",  "LIS", "lis",      "IpAddr",       "=",    "\"",  "'", ";",
                                  "\r\n", "\n", " ",   "\xFF\xFE", "\xEF\xBB\xBF", "\x00", "\xE9"};
    for (int round = 0; round < 300; ++round) {
        std::string content;
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) {
            content += pieces[random() % std::size(pieces)];
        }
        // The temporary stream closes at the end of this statement, so the content is on file
        // before the read below.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        // Smaller than the default of nine characters, so even the fallback has to be cut to seven
        // and a terminator.
        char16_t buffer[8];
        const DWORD copied = GetPrivateProfileString(u"LIS", u"IpAddr", u"127.0.0.1", buffer, 8, program);
        EXPECT_LT(copied, 8u);
        EXPECT_EQ(buffer[copied], 0);
    }
}
