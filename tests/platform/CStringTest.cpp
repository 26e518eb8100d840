/*
 * Pins down the string class and the number parsers with fixed inputs and expected results, mainly
 * at the edges: malformed UTF-8, positions out of range, empty arguments and overflow. Lengths and
 * positions count UTF-16 units. Each test stands alone, but within the editing tests one step
 * works on what the last one left behind.
 */
#include "platform/CString.h"
#include "platform/CStringArray.h"
#include "platform/NumberParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

TEST(CString, Utf8RoundTripKeepsCjkAndAstralText)
{
    const std::string samples[] = {"", "ASCII only", "黑体 微软雅黑 相对定量", "95.0℃",
                                   "emoji 🧪 outside the BMP"};
    for (const std::string& sample : samples) {
        const CString text = CString::FromUtf8(sample);
        EXPECT_EQ(text.ToUtf8(), sample);
        EXPECT_EQ(CString::FromWide(text.ToWide()), text);
    }
    EXPECT_EQ(CString::FromUtf8("黑体").GetLength(), 2);
    // A character outside the BMP takes a surrogate pair, so one emoji has length 2, the same as
    // the two CJK characters above.
    EXPECT_EQ(CString::FromUtf8("🧪").GetLength(), 2);
    EXPECT_EQ(CString::FromUtf8("黑体"), _T("黑体"));
}

TEST(CString, MalformedInputBecomesReplacementCharacters)
{
    // The literal is split because a hex escape takes in every hex digit after it: "\xFFb" would
    // be read as one escape.
    EXPECT_EQ(CString::FromUtf8("a\xFF"
                                "b"),
              u"a\uFFFDb");
    EXPECT_EQ(CString::FromUtf8("\xE9\xBB"), u"\uFFFD");     // truncated sequence
    EXPECT_EQ(CString::FromUtf8("\xC0\xAF").Find(u'/'), -1); // an overlong '/' must not sneak into a path
    // 0xD800 is the first half of a surrogate pair with no second half after it; it turns into the
    // three UTF-8 bytes of U+FFFD.
    const char16_t loneSurrogate[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(CString(loneSurrogate).ToUtf8(), "x\xEF\xBF\xBDy");
}

TEST(CString, SearchesAndSlicesClampLikeThePlatform)
{
    const CString path(u"C:\\Data\\run.qsts");
    EXPECT_EQ(path.Find(u'\\'), 2);
    EXPECT_EQ(path.Find(u".qsts"), 11);
    // "Data" starts at 3, so a search from 4 misses it.
    EXPECT_EQ(path.Find(u"Data", 4), -1);
    EXPECT_EQ(path.Find(u'x'), -1);
    EXPECT_EQ(path.Find(u'C', 99), -1);
    EXPECT_EQ(path.ReverseFind(u'\\'), 7);
    EXPECT_EQ(path.FindOneOf(u".:"), 1);
    EXPECT_EQ(path.Mid(path.ReverseFind(u'\\') + 1), u"run.qsts");
    EXPECT_EQ(path.Left(2), u"C:");
    EXPECT_EQ(path.Right(4), u"qsts");
    EXPECT_EQ(path.Left(-3), u"");
    EXPECT_EQ(path.Left(100), path);
    // A negative start is taken as 0 and the count stays 2. In the next check, only two of the ten
    // units asked for remain after position 14.
    EXPECT_EQ(path.Mid(-5, 2), u"C:");
    EXPECT_EQ(path.Mid(14, 10), u"ts");
    EXPECT_EQ(path.Mid(40), u"");
    EXPECT_EQ(path.GetAt(100), 0);
}

TEST(CString, EditsInPlace)
{
    CString text(u"  \t Ct value \r\n");
    text.Trim();
    EXPECT_EQ(text, u"Ct value");

    CString padded(u"xx12xx");
    padded.Trim(u'x');
    EXPECT_EQ(padded, u"12");
    CString set(u"-+1.5+-");
    // The argument is a set of characters, not a suffix, and only the right end is trimmed.
    set.TrimRight(u"+-");
    EXPECT_EQ(set, u"-+1.5");

    CString file(u"a.xlsx.xlsx");
    EXPECT_EQ(file.Replace(u".xlsx", u".csv"), 2);
    EXPECT_EQ(file, u"a.csv.csv");
    // An empty search text matches nothing, so the string stays as it is.
    EXPECT_EQ(file.Replace(u"", u"z"), 0);
    EXPECT_EQ(file.Replace(u'.', u'_'), 2);
    EXPECT_EQ(file.Remove(u'_'), 2);
    EXPECT_EQ(file, u"acsvcsv");
    // Insert and Delete return the new length: 7 units plus "-" make 8, and removing "a-" leaves
    // 6.
    EXPECT_EQ(file.Insert(1, u"-"), 8);
    EXPECT_EQ(file.Delete(0, 2), 6);
    EXPECT_EQ(file, u"csvcsv");

    CString mixed(u"Kztv 黑体");
    // MakeUpper and MakeLower change the string itself, so they run on copies and mixed keeps its
    // case for the comparisons below.
    EXPECT_EQ(CString(mixed).MakeUpper(), u"KZTV 黑体");
    EXPECT_EQ(CString(mixed).MakeLower(), u"kztv 黑体");
    EXPECT_EQ(mixed.CompareNoCase(u"KZTV 黑体"), 0);
    EXPECT_NE(mixed.Compare(u"KZTV 黑体"), 0);
    EXPECT_LT(CString(u"A").Compare(u"B"), 0);
}

TEST(CString, TokenizeSkipsEmptyFields)
{
    const CString list(u"FAM;;HEX;ROX;");
    int position = 0;
    std::vector<CString> tokens;
    // Tokenize moves position along and sets it to -1 once no token is left, so position, not an
    // empty token, ends the loop.
    for (CString token = list.Tokenize(u";", position); position != -1;
         token = list.Tokenize(u";", position)) {
        tokens.push_back(token);
    }
    EXPECT_EQ(tokens, (std::vector<CString>{u"FAM", u"HEX", u"ROX"}));
}

TEST(CString, BufferAccessTakesTheLengthUpToNul)
{
    CString text;
    char16_t* buffer = text.GetBuffer(10);
    buffer[0] = u'o';
    buffer[1] = u'k';
    // ReleaseBuffer without a length measures up to the nul, so it must be written before the
    // call.
    buffer[2] = 0;
    text.ReleaseBuffer();
    EXPECT_EQ(text, u"ok");
    EXPECT_EQ(text.GetLength(), 2);
}

TEST(CString, OperatorsAndContainers)
{
    CString text = _T("A");
    text += u'B';
    text += _T("C");
    EXPECT_EQ(_T(">") + text + u'<', u">ABC<");
    EXPECT_TRUE(text == _T("ABC"));
    EXPECT_TRUE(_T("ABC") == text);
    EXPECT_TRUE(text != CString(u"abc"));

    std::map<CString, int> ordered{{u"b", 2}, {u"a", 1}};
    EXPECT_EQ(ordered.begin()->first, u"a");
    std::unordered_set<CString> hashed{u"x", u"x", u"y"};
    EXPECT_EQ(hashed.size(), 2u);

    CStringArray array;
    array.Add(u"one");
    array.Add(u"two");
    array.InsertAt(0, u"zero");
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[2], u"two");
    // Reading past the end gives an empty string, and RemoveAt below accepts a count of 5 with
    // only three elements left.
    EXPECT_EQ(array.GetAt(9), u"");
    array.RemoveAt(0, 5);
    EXPECT_TRUE(array.IsEmpty());
}

TEST(NumberParsing, ReadsTheLeadingNumber)
{
    struct IntCase
    {
        const char16_t* text;
        int expected;
    };
    // Parsing skips leading blanks, takes one sign and stops at the first character that is not an
    // ASCII digit, so "- 5" and the full-width digit give 0. Values out of range stop at the
    // limits of int. The lowest int is written as a subtraction because 2147483648 does not fit an
    // int literal.
    const IntCase ints[] = {
        {u"42", 42},
        {u"  -17abc", -17},
        {u"+8", 8},
        {u"abc", 0},
        {u"", 0},
        {u"3.9", 3},
        {u"\t12 34", 12},
        {u"- 5", 0},
        {u"007", 7},
        {u"99999999999", 2147483647},
        {u"-99999999999", -2147483647 - 1},
        {u"21110", 21110},
        {u"２", 0},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(_wtoi(c.text), c.expected) << CString(c.text);
    }
    EXPECT_EQ(_wtoi(nullptr), 0);
    EXPECT_EQ(_wtoi64(u"-9223372036854775808"), std::numeric_limits<__int64>::min());

    struct RealCase
    {
        const char16_t* text;
        double expected;
    };
    // The decimal sign is a point, so "1,5" stops at the comma and gives 1.
    const RealCase reals[] = {
        {u"1.5", 1.5}, {u" -0.25xyz", -0.25}, {u"1e3", 1000.0}, {u".5", 0.5},  {u"abc", 0.0},
        {u"", 0.0},    {u"2.5℃", 2.5},        {u"1,5", 1.0},    {u"+3.", 3.0},
    };
    for (const RealCase& c : reals) {
        EXPECT_DOUBLE_EQ(_wtof(c.text), c.expected) << CString(c.text);
    }
    // A real number that is too large becomes infinity, unlike the integers, which stop at their
    // limit.
    EXPECT_TRUE(std::isinf(_wtof(u"1e999")));
}
