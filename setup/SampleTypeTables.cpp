/*
 * Holds four lookup tables keyed by sample type or by type name, and builds the plate legend from
 * them. Each Init function refills one table, and the Get functions only read, answering an
 * unknown key with an empty string, SAMPLE_TYPE_NONE or null. A lookup made before its Init
 * function has run therefore gets the same answer as an unknown key. Names follow the current
 * language, while the name-to-type table covers both languages and so does not depend on which one
 * is current.
 */
#include "setup/SampleTypeTables.h"

#include "controls/ScreenScale.h"
#include "controls/tagLegend.h"
#include "external/cyclonix/CyclonixTypes.h"
#include "external/language/CLanguageInfo.h"

#include <map>
#include <unordered_map>

namespace {

constexpr int kTypeCount = 10;
constexpr ARGB kDefaultLegendColour = 0xFF000000;
// Name texts of types 0 to 9.
constexpr int kTypeNameIds[kTypeCount] = {TextId(292), TextId(211), TextId(212), TextId(213), TextId(214),
                                          TextId(215), TextId(216), TextId(217), TextId(218), TextId(457)};

struct TypeColourRow
{
    int type;
    ARGB fill;
    ARGB light;
    COLORREF text;
};

// Light colours are the fill at alpha 0x33; only "no sample" is a little stronger.
constexpr TypeColourRow kTypeColours[kTypeCount] = {
    {SAMPLE_TYPE_NONE, 0xFFC6C6C6, 0x4CC6C6C6, RGB(0x66, 0x66, 0x66)},
    {SAMPLE_TYPE_UNKNOWN, 0xFF9B51E0, 0x339B51E0, RGB(0x9B, 0x51, 0xE0)},
    {SAMPLE_TYPE_STANDARD, 0xFF219653, 0x33219653, RGB(0x21, 0x96, 0x53)},
    {SAMPLE_TYPE_NTC, 0xFFF2994A, 0x33F2994A, RGB(0xF2, 0x99, 0x4A)},
    {SAMPLE_TYPE_NEGATIVE, 0xFF2F80ED, 0x332F80ED, RGB(0x2F, 0x80, 0xED)},
    {SAMPLE_TYPE_POSITIVE, 0xFFEB5757, 0x33EB5757, RGB(0xEB, 0x57, 0x57)},
    {SAMPLE_TYPE_6, 0xFFF23131, 0x33F23131, RGB(0xF2, 0x31, 0x31)},
    {SAMPLE_TYPE_7, 0xFFF031F2, 0x33F031F2, RGB(0xF0, 0x31, 0xF2)},
    {SAMPLE_TYPE_8, 0xFF0070C0, 0x330070C0, RGB(0x00, 0x70, 0xC0)},
    {SAMPLE_TYPE_INTERNAL_CONTROL, 0xFF0070C0, 0x330070C0, RGB(0x00, 0x70, 0xC0)},
};

// The abbreviations and names are separate maps because not every type has both; a missing key is
// how "none" is expressed.
struct SampleTypeTables
{
    std::map<int, CString> names;
    std::unordered_map<CString, int> typesByName;
    std::map<int, tagTypeColors> colours;
    std::map<int, CString> abbreviations;
};

// Built on the first call, so the tables exist whenever a caller first needs them, whatever the
// order of static construction.
SampleTypeTables& Tables()
{
    static SampleTypeTables tables;
    return tables;
}

} // namespace

// Clearing first keeps no name from the earlier language. CStrings handed out before are separate
// objects and keep the old text.
int InitSampleTypeNames()
{
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    auto& names = Tables().names;
    names.clear();
    for (int type = 0; type < kTypeCount; ++type) {
        names[type] = language->GetText(kTypeNameIds[type]);
    }
    return 0;
}

// The English pass runs second and overwrites an equal key. A name spelled alike in both languages
// for one type just stores the same number twice.
int InitSampleTypeIds()
{
    CLanguageInfo* language = CLanguageInfo::GetInstance();
    auto& typesByName = Tables().typesByName;
    typesByName.clear();
    for (int languageNo : {CLanguageInfo::kChinese, CLanguageInfo::kEnglish}) {
        for (int type = 0; type < kTypeCount; ++type) {
            const CString name = language->GetText(kTypeNameIds[type], languageNo);
            // A missing text must not make the empty name stand for a type.
            if (!name.IsEmpty()) {
                typesByName[name] = type;
            }
        }
    }
    return 0;
}

// The row's single text colour goes into both text and selectedText, which keeps the two equal as
// tagTypeColors requires.
int InitSampleTypeColors()
{
    auto& colours = Tables().colours;
    colours.clear();
    for (const TypeColourRow& row : kTypeColours) {
        colours[row.type] = tagTypeColors{row.fill, row.light, row.text, row.text};
    }
    return 0;
}

// The assignment replaces the whole map. Types 0, 6, 7 and 8 get no entry, so GetSampleTypeAbbr
// returns an empty string for them.
int InitSampleTypeAbbrs()
{
    Tables().abbreviations = {
        {SAMPLE_TYPE_UNKNOWN, u"UN"},  {SAMPLE_TYPE_STANDARD, u"ST"}, {SAMPLE_TYPE_NTC, u"NT"},
        {SAMPLE_TYPE_NEGATIVE, u"NC"}, {SAMPLE_TYPE_POSITIVE, u"PC"}, {SAMPLE_TYPE_INTERNAL_CONTROL, u"IC"},
    };
    return 0;
}

CString GetSampleTypeName(int type)
{
    const auto& names = Tables().names;
    const auto found = names.find(type);
    return found != names.end() ? found->second : CString();
}

CString GetSampleTypeAbbr(int type)
{
    const auto& abbreviations = Tables().abbreviations;
    const auto found = abbreviations.find(type);
    return found != abbreviations.end() ? found->second : CString();
}

int GetSampleTypeByName(const CString& name)
{
    const auto& typesByName = Tables().typesByName;
    const auto found = typesByName.find(name);
    return found != typesByName.end() ? found->second : SAMPLE_TYPE_NONE;
}

// The pointer leads into the map itself. It stays valid until InitSampleTypeColors clears the
// table, so callers should not hold it across a refill.
const tagTypeColors* GetSampleTypeColors(int type)
{
    const auto& colours = Tables().colours;
    const auto found = colours.find(type);
    return found != colours.end() ? &found->second : nullptr;
}

// Old items are removed first, so the same legend can be filled again, for instance after a
// language switch. The order of the list is the order on screen, not the numeric order of the
// types.
void FillSampleTypeLegend(tagLegend& legend, BOOL english)
{
    legend.items.RemoveAll();
    for (int type : {SAMPLE_TYPE_UNKNOWN, SAMPLE_TYPE_STANDARD, SAMPLE_TYPE_POSITIVE, SAMPLE_TYPE_NEGATIVE,
                     SAMPLE_TYPE_NTC}) {
        const tagTypeColors* colours = GetSampleTypeColors(type);
        tagLegendItem item;
        // Opaque black stands in while the colour table has no entry for the type. Outline and
        // fill take the same colour, which makes the circle solid.
        item.outlineColour = colours != nullptr ? colours->fill : kDefaultLegendColour;
        item.fillColour = item.outlineColour;
        legend.items.AddTail(item);
    }
    legend.SetSampleTypeTexts();
    legend.leftMargin = ScaleX(41);
    legend.radius = ScaleX(6);
    legend.circleTextGap = ScaleX(8);
    legend.textGap = ScaleX(20);
    legend.charWidth = ScaleX(english ? 10 : 14);
}
