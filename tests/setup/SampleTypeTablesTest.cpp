/*
 * Checks the sample type tables: the name, abbreviation and colours of a type, and the way back
 * from a name to its type. The fixture loads the language workbook, sets English and fills the
 * four tables; the tests then switch the shared language object and refill what they need. The
 * expected values sit in one row per stored type, which two of the tests walk through for both
 * languages.
 */
#include "setup/SampleTypeTables.h"

#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/CLanguageInfo.h"

#include <gtest/gtest.h>

namespace {

class SampleTypeTablesTest : public ::testing::Test
{
protected:
    // The texts must be loaded and a language set before the names are filled, since
    // InitSampleTypeNames takes them in the current language.
    void SetUp() override
    {
        ASSERT_EQ(
            language->InitLanguageText(CString::FromUtf8(AMPLORA_PROGRAM_DIR "/language/language.xlsx")),
            CLanguageInfo::kLoaded);
        language->SetLanguage(CLanguageInfo::kEnglish);
        InitSampleTypeNames();
        InitSampleTypeIds();
        InitSampleTypeColors();
        InitSampleTypeAbbrs();
    }
    // A test may leave Chinese set on the language object, which outlives the fixture.
    void TearDown() override { language->SetLanguage(CLanguageInfo::kEnglish); }

    CLanguageInfo* language = CLanguageInfo::GetInstance();
};

// fill and light are ARGB values that differ only in alpha: 0xFF against 0x33, or 0x4C for no
// sample. text repeats the fill colour as a COLORREF, except for no sample, where it is a darker
// grey.
struct TypeRow
{
    int type;
    const char16_t* english;
    const char16_t* chinese;
    const char16_t* abbreviation;
    ARGB fill;
    ARGB light;
    COLORREF text;
};

// What the language table and the plate's vocabulary give each stored type.
const TypeRow kTypes[] = {
    {SAMPLE_TYPE_NONE, u"None", u"无", u"", 0xFFC6C6C6, 0x4CC6C6C6, RGB(0x66, 0x66, 0x66)},
    {SAMPLE_TYPE_UNKNOWN, u"Unknown", u"未知样本", u"UN", 0xFF9B51E0, 0x339B51E0, RGB(0x9B, 0x51, 0xE0)},
    {SAMPLE_TYPE_STANDARD, u"Standard", u"标准品", u"ST", 0xFF219653, 0x33219653, RGB(0x21, 0x96, 0x53)},
    {SAMPLE_TYPE_NTC, u"NTC", u"无模板对照", u"NT", 0xFFF2994A, 0x33F2994A, RGB(0xF2, 0x99, 0x4A)},
    {SAMPLE_TYPE_NEGATIVE, u"Negative control", u"阴性对照", u"NC", 0xFF2F80ED, 0x332F80ED,
     RGB(0x2F, 0x80, 0xED)},
    {SAMPLE_TYPE_POSITIVE, u"Positive control", u"阳性对照", u"PC", 0xFFEB5757, 0x33EB5757,
     RGB(0xEB, 0x57, 0x57)},
    {SAMPLE_TYPE_6, u"Reference", u"参照样本", u"", 0xFFF23131, 0x33F23131, RGB(0xF2, 0x31, 0x31)},
    {SAMPLE_TYPE_7, u"Calibrator", u"校准品", u"", 0xFFF031F2, 0x33F031F2, RGB(0xF0, 0x31, 0xF2)},
    {SAMPLE_TYPE_8, u"Blank", u"空白对照", u"", 0xFF0070C0, 0x330070C0, RGB(0x00, 0x70, 0xC0)},
    {SAMPLE_TYPE_INTERNAL_CONTROL, u"Internal control", u"内参", u"IC", 0xFF0070C0, 0x330070C0,
     RGB(0x00, 0x70, 0xC0)},
};

} // namespace

TEST_F(SampleTypeTablesTest, EveryStoredTypeHasItsNameAbbreviationAndColoursInBothLanguages)
{
    for (const TypeRow& row : kTypes) {
        SCOPED_TRACE(row.type);
        language->SetLanguage(CLanguageInfo::kEnglish);
        InitSampleTypeNames();
        EXPECT_EQ(GetSampleTypeName(row.type), CString(row.english));
        language->SetLanguage(CLanguageInfo::kChinese);
        InitSampleTypeNames();
        EXPECT_EQ(GetSampleTypeName(row.type), CString(row.chinese));

        // Chinese is current here, but the abbreviations and colours were filled once, under
        // English, in SetUp: they must hold without a refill.
        EXPECT_EQ(GetSampleTypeAbbr(row.type), CString(row.abbreviation));
        const tagTypeColors* colours = GetSampleTypeColors(row.type);
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->fill, row.fill);
        EXPECT_EQ(colours->light, row.light);
        EXPECT_EQ(colours->text, row.text);
        EXPECT_EQ(colours->selectedText, row.text);
    }
}

TEST_F(SampleTypeTablesTest, NamesOfEitherLanguageMapBackAfterASwitchAndAnythingElseIsNoSample)
{
    // Only the names are refilled after the switch. The ids still come from SetUp, under English,
    // and must answer to names of both languages.
    language->SetLanguage(CLanguageInfo::kChinese);
    InitSampleTypeNames();
    for (const TypeRow& row : kTypes) {
        EXPECT_EQ(GetSampleTypeByName(row.english), row.type) << CString(row.english);
        EXPECT_EQ(GetSampleTypeByName(row.chinese), row.type) << CString(row.chinese);
    }
    // The match is exact: a different case or a trailing space is enough to miss.
    for (const char16_t* name : {u"", u"unknown", u"Unknown ", u"Mixed"}) {
        EXPECT_EQ(GetSampleTypeByName(name), SAMPLE_TYPE_NONE) << CString(name);
    }
}

TEST_F(SampleTypeTablesTest, MixedAndOutOfRangeTypesHaveNoNameAbbreviationOrColours)
{
    for (int type : {int(SAMPLE_TYPE_MIXED), -1, 11, 1000}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(GetSampleTypeName(type).IsEmpty());
        EXPECT_TRUE(GetSampleTypeAbbr(type).IsEmpty());
        EXPECT_EQ(GetSampleTypeColors(type), nullptr);
    }
}

// Without a workbook every text reads empty: the empty name must still mean "no sample".
TEST_F(SampleTypeTablesTest, MissingTextsDoNotMakeTheEmptyNameAType)
{
    // The ids are filled again with the texts gone, so the types no longer have names to tell them
    // apart. The next SetUp loads the workbook again.
    language->CleanUp();
    InitSampleTypeIds();
    EXPECT_EQ(GetSampleTypeByName(u""), SAMPLE_TYPE_NONE);
}
