/*
 * Pins the byte layouts of the settings files and what CAmploraApp does when they are absent, cut
 * short or foreign. The usual path is to set fields on the fixture's app or write bytes by hand,
 * save or load in the test's program folder, and compare raw bytes or the members of a second
 * CAmploraApp, which shares nothing with the first but the files. Files stay in the folder between
 * the steps of a test, so later steps depend on what earlier ones left there.
 */
#include "external/language/CLanguageInfo.h"
#include "shell/CAmploraApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramFolderScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {
// An application object with the channel tables start-up builds before reading a.s.
class SettingsTest : public ::testing::Test
{
protected:
    // LoadSystemSettings gives an error code when the channel tables are missing, so they are
    // built here. The language pointer makes LoadLanguage and SaveLanguage work on the object the
    // tests inspect.
    void SetUp() override
    {
        app.m_pLanguage = &language;
        app.InitChannelTables();
        app.InitChannelDyeNames();
        app.InitFilterDefaults();
        app.InitCrosstalkDefaults();
    }

    // Members are built in this order and destroyed in reverse, so the folder scope and the
    // language object are there before app and outlive it; app keeps a pointer to language.
    ProgramFolderScope folder;
    CLanguageInfo language;
    CAmploraApp app;
};

// Little-endian encodings written out by hand, so the layouts are pinned independently of the
// writer.
const Bytes kEmptyText = Hex("00 00 00 00");
// A text is stored as an int32 count of UTF-16 units followed by the units, with no terminator: 3
// and six bytes for "FAM", ten bytes in all. An empty text is just the count 0.
const Bytes kFamText = Hex("03 00 00 00 46 00 41 00 4D 00");
// This row takes 86 bytes: 80 that are the same for any texts, including the three length counts,
// and 6 for the letters of "FAM". A change to the stored fields moves the offsets 952 and 956 used
// further down.
const Bytes kAmplifyRowFam =
    Concat({kEmptyText, kEmptyText, Hex("01 00 00 00"), kFamText,
            Hex("01 00 00 00 01 00 00 00 03 00 00 00 0F 00 00 00 01 00 00 00 01 00 00 00"),
            Hex("02 00 00 00"), Hex("9A 99 99 99 99 99 B9 3F"), Hex("00 00 00 00 00 40 8F 40"),
            Hex("9A 99 99 99 99 99 B9 3F"), Hex("9A 99 99 99 99 99 B9 3F"), Hex("00 00 00 00")});
const Bytes kMeltRowFam =
    Concat({kEmptyText, kEmptyText, Hex("01 00 00 00"), kFamText, Hex("00 00 00 00 00 00 4E 40"),
            Hex("00 00 00 00 00 80 56 40"), Hex("00 00 00 00 00 00 24 40")});

TEST_F(SettingsTest, NoSettingsFilesLeaveTheDefaults)
{
    EXPECT_EQ(app.LoadTemporarySettings(), CAmploraApp::SETTINGS_CANNOT_OPEN);
    EXPECT_EQ(app.LoadLanguage(), CAmploraApp::LANGUAGE_MISSING);
    EXPECT_EQ(app.LoadHarlenSettings(), CAmploraApp::SETTINGS_CANNOT_OPEN);
    EXPECT_EQ(app.LoadIvdSettings(), CAmploraApp::SETTINGS_CANNOT_OPEN);
    EXPECT_EQ(app.LoadSystemSettings(), CAmploraApp::SETTINGS_CANNOT_OPEN);
    EXPECT_EQ(app.LoadTargetNames(), CAmploraApp::SETTINGS_CANNOT_OPEN);

    EXPECT_EQ(app.m_nExportOrientation, 1);
    EXPECT_EQ(language.GetLanguage(), CLanguageInfo::kEnglish);
    // The missing file is not only reported: language.set now exists and holds 1, although the
    // test itself saved nothing.
    EXPECT_EQ(ReadBytes(folder.File("language.set")), Hex("01 00 00 00"));
    EXPECT_EQ(app.m_lisSetting.strServerIp, CString(u"127.0.0.1"));
    EXPECT_EQ(app.m_lisSetting.strServerPort, CString(u"21110"));
    EXPECT_EQ(app.m_nSampleIdOrder, 2);
    EXPECT_EQ(app.m_targetNames.GetCount(), 0);

    // Only the three default coefficients are set, in both matrices.
    for (float** matrix : {app.m_ampCrosstalk, app.m_meltCrosstalk}) {
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 6; ++col) {
                const float expected = row == 0 && col == 2   ? 0.14f
                                       : row == 1 && col == 3 ? 0.15f
                                       : row == 2 && col == 4 ? 0.03f
                                                              : 0.0f;
                EXPECT_EQ(matrix[row][col], expected) << row << "," << col;
            }
        }
    }
    ASSERT_EQ(app.m_filters.size(), 6u);
    EXPECT_EQ(app.m_filters[0], (tagFilterItem{1, 1, 1, 5, 0}));
    EXPECT_EQ(app.m_filters[1], (tagFilterItem{1, 2, 3, 1, 3}));
    EXPECT_EQ(app.m_filters[5], (tagFilterItem{0, 2, 3, 1, 3}));
    ASSERT_EQ(app.m_meltParams.size(), 6u);
    EXPECT_EQ(app.m_meltParams[3].strDye, CString(u"Cy5.5"));
    EXPECT_EQ(app.m_meltParams[3].nChannelNo, 4);
    EXPECT_EQ(app.m_ampParams[5].strDye, CString(u"MOT"));

    // What shut-down writes when nothing was ever read.
    EXPECT_EQ(app.SaveHarlenSettings(), CAmploraApp::SETTINGS_OK);
    // The magic 0x1234567B, then a count of 0 for each of the two texts.
    EXPECT_EQ(ReadBytes(folder.File("Harlen.set")), Hex("7B 56 34 12 00 00 00 00 00 00 00 00"));
}

TEST_F(SettingsTest, SingleValueFilesHoldOneInt32)
{
    app.m_nExportOrientation = 0;
    EXPECT_EQ(app.SaveTemporarySettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(ReadBytes(folder.File("temporary.set")), Hex("00 00 00 00"));
    // Set to the opposite of what the file holds, so the 0 after the load can only come from the
    // file.
    app.m_nExportOrientation = 1;
    EXPECT_EQ(app.LoadTemporarySettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(app.m_nExportOrientation, 0);

    // A file shorter than its value keeps the orientation and gives language number 0.
    WriteBytes(folder.File("temporary.set"), Hex("01 00"));
    // The bytes 01 00 would give 1 if the missing half were taken as zero; the orientation staying
    // 0 shows that a partial value is dropped. A short file is not reported as an error here,
    // unlike in the formats that have a damaged code.
    EXPECT_EQ(app.LoadTemporarySettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(app.m_nExportOrientation, 0);
    WriteBytes(folder.File("language.set"), Hex("01"));
    EXPECT_EQ(app.LoadLanguage(), CAmploraApp::LANGUAGE_READ);
    EXPECT_EQ(language.GetLanguage(), 0);

    language.SetLanguage(0);
    EXPECT_EQ(app.SaveLanguage(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(ReadBytes(folder.File("language.set")), Hex("00 00 00 00"));
}

// A fresh install has no temporary.set until an export orientation is chosen; the LIS address the
// user set is the one used all the same.
TEST_F(SettingsTest, LisAddressIsReadWithOrWithoutTemporarySettings)
{
    std::filesystem::create_directory(folder.File("System"));
    {
        // The block ends before the load so that the stream is closed and its text is in the file
        // when the ini is read.
        std::ofstream ini(folder.File("System/LisSet.ini"));
        ini << "[LIS]\nIpAddr=192.168.3.7\nPort=4100\n";
    }
    EXPECT_EQ(app.LoadTemporarySettings(), CAmploraApp::SETTINGS_CANNOT_OPEN);
    EXPECT_EQ(app.m_lisSetting.strServerIp, CString(u"192.168.3.7"));
    EXPECT_EQ(app.m_lisSetting.strServerPort, CString(u"4100"));
    {
        std::ofstream ini(folder.File("System/LisSet.ini"));
        ini << "[LIS]\nIpAddr=192.168.3.7\n";
    }

    // Creates temporary.set, so the next load takes the path where that file opens.
    app.SaveTemporarySettings();
    EXPECT_EQ(app.LoadTemporarySettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(app.m_lisSetting.strServerIp, CString(u"192.168.3.7"));
    // A key missing from the ini gives the default port; the 4100 of the previous load does not
    // carry over.
    EXPECT_EQ(app.m_lisSetting.strServerPort, CString(u"21110"));
}

TEST_F(SettingsTest, HarlenAndIvdFilesKeepCjkTexts)
{
    app.m_strHarlenText1 = u"扩增";
    app.m_strHarlenText2 = u"熔解 curve";
    EXPECT_EQ(app.SaveHarlenSettings(), CAmploraApp::SETTINGS_OK);
    // Counts are UTF-16 units, not bytes: the second text has two CJK characters, a space and five
    // letters, so its count is 8 and it fills 16 bytes.
    EXPECT_EQ(ReadBytes(folder.File("Harlen.set")), Hex("7B 56 34 12 02 00 00 00 69 62 9E 58 08 00 00 00 94 "
                                                        "71 E3 89 20 00 63 00 75 00 72 00 76 00 65 00"));

    app.m_nSampleIdOrder = 1;
    app.m_strIvdText = u"样本";
    EXPECT_EQ(app.SaveIvdSettings(), CAmploraApp::SETTINGS_OK);
    // The sample id order is the second int32, at offset 4, behind a leading 1; the text follows
    // with its own count.
    EXPECT_EQ(ReadBytes(folder.File("ivd.set")), Hex("01 00 00 00 01 00 00 00 02 00 00 00 37 68 2C 67"));

    CAmploraApp other;
    EXPECT_EQ(other.LoadHarlenSettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(other.m_strHarlenText1, app.m_strHarlenText1);
    EXPECT_EQ(other.m_strHarlenText2, app.m_strHarlenText2);
    EXPECT_EQ(other.LoadIvdSettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(other.m_nSampleIdOrder, 1);
    EXPECT_EQ(other.m_strIvdText, CString(u"样本"));

    // A count of 0 leaves the text as it was; a wrong magic leaves both.
    WriteBytes(folder.File("Harlen.set"), Hex("7B 56 34 12 00 00 00 00 01 00 00 00 41 00"));
    EXPECT_EQ(other.LoadHarlenSettings(), CAmploraApp::SETTINGS_OK);
    EXPECT_EQ(other.m_strHarlenText1, CString(u"扩增"));
    EXPECT_EQ(other.m_strHarlenText2, CString(u"A"));
    // The magic is one too high, 7C for 7B, while the rest would parse as "B" and an empty text.
    // The first text staying as it was shows that nothing is taken once the magic fails.
    WriteBytes(folder.File("Harlen.set"), Hex("7C 56 34 12 01 00 00 00 42 00 00 00 00 00"));
    EXPECT_EQ(other.LoadHarlenSettings(), CAmploraApp::SETTINGS_WRONG_MAGIC);
    EXPECT_EQ(other.m_strHarlenText1, CString(u"扩增"));
}

TEST_F(SettingsTest, SystemSettingsFileLayout)
{
    EXPECT_EQ(app.SaveSystemSettings(), CAmploraApp::SETTINGS_OK);
    const Bytes file = ReadBytes(folder.File("a.s"));
    // The sum of the sections: 12 bytes of header ending in the matrix size, 144 for 36 floats, 4
    // for the melt size at 156, 144 for the melt matrix, 4 for the filter count at 304, 120 for
    // six filters of five int32, then a row count and 520 bytes of amplification rows, and a row
    // count and 280 bytes of melt rows.
    ASSERT_EQ(file.size(), 1236u);
    EXPECT_EQ(Slice(file, 0, 12), Hex("7C 56 34 12 01 00 00 00 06 00 00 00"));
    // Row 0 of the amplification matrix: 0, 0, 0.14f, 0, 0, 0.
    EXPECT_EQ(Slice(file, 12, 24),
              Hex("00 00 00 00 00 00 00 00 29 5C 0F 3E 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(Slice(file, 156, 4), Hex("06 00 00 00"));
    // The filter count 6, then the five fields of the first filter, {1, 1, 1, 5, 0}.
    EXPECT_EQ(Slice(file, 304, 24),
              Hex("06 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 05 00 00 00 00 00 00 00"));
    EXPECT_EQ(Slice(file, 428, 4), Hex("06 00 00 00"));
    EXPECT_EQ(Slice(file, 432, kAmplifyRowFam.size()), kAmplifyRowFam);
    // Rows vary in length with their texts, so this offset holds only for the default names: 432
    // plus 520 bytes of rows.
    EXPECT_EQ(Slice(file, 952, 4), Hex("06 00 00 00"));
    EXPECT_EQ(Slice(file, 956, kMeltRowFam.size()), kMeltRowFam);
}

TEST_F(SettingsTest, SystemSettingsRoundTripKeepsTheUnsavedReals)
{
    app.m_ampCrosstalk[5][0] = 0.5f;
    app.m_meltCrosstalk[4][4] = 0.25f;
    // Two filters instead of the six defaults that the second object starts with, so the load has
    // to replace the list rather than overwrite entries in place.
    app.m_filters.resize(2);
    app.m_filters[1] = {1, 2, 7, 2, 2};
    app.m_ampParams[2].strTarget = u"靶标 B";
    app.m_ampParams[2].nBaselineEnd = 20;
    app.m_ampParams[2].dDeltaRnThreshold = 1234.5;
    app.m_ampParams[2].dLimitPara = 9.0; // not stored
    app.m_ampParams[2].dCutOff = 40.0;   // not stored
    app.m_meltParams[1].strName2 = u"熔解";
    app.m_meltParams[1].dPeakThreshold = 12.5;
    ASSERT_EQ(app.SaveSystemSettings(), CAmploraApp::SETTINGS_OK);

    CAmploraApp other;
    // InitCrosstalkDefaults is left out on purpose: the default coefficients, such as 0.14f at
    // [0][2], then have to arrive from the file along with the changed ones.
    other.InitChannelTables();
    other.InitChannelDyeNames();
    other.InitFilterDefaults();
    ASSERT_EQ(other.LoadSystemSettings(), CAmploraApp::SYSTEM_SETTINGS_READ);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            EXPECT_EQ(other.m_ampCrosstalk[row][col], app.m_ampCrosstalk[row][col]);
            EXPECT_EQ(other.m_meltCrosstalk[row][col], app.m_meltCrosstalk[row][col]);
        }
    }
    EXPECT_EQ(other.m_filters, app.m_filters);
    EXPECT_EQ(other.m_meltParams, app.m_meltParams);
    tagAnaAmplifyPara expected = app.m_ampParams[2];
    // The two reals that are not stored come back as 7.0 and 50.0, not as the 9.0 and 40.0 set
    // before saving; every other field of the row must survive.
    expected.dLimitPara = 7.0;
    expected.dCutOff = 50.0;
    EXPECT_EQ(other.m_ampParams[2], expected);
}

// A default a.s with one field replaced, to drive each of the reader's codes.
Bytes WithInt32At(Bytes file, std::size_t offset, int value)
{
    // Writes the lowest byte first, so 5 becomes 05 00 00 00. The cast to unsigned makes -1 come
    // out as FF FF FF FF. The file is a copy, so the caller's bytes stay usable for the next case;
    // offset + 3 must lie inside it.
    for (int i = 0; i < 4; ++i) {
        file[offset + static_cast<std::size_t>(i)] =
            static_cast<unsigned char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    }
    return file;
}

TEST_F(SettingsTest, SystemSettingsCodesAndPartialUpdates)
{
    ASSERT_EQ(app.SaveSystemSettings(), CAmploraApp::SETTINGS_OK);
    // Taken before the markers are set, so this copy holds the plain defaults.
    const Bytes good = ReadBytes(folder.File("a.s"));
    // The reference file carries one marker in each section.
    app.m_ampCrosstalk[0][0] = 0.9f;
    app.m_meltCrosstalk[0][0] = 0.9f;
    ASSERT_EQ(app.SaveSystemSettings(), CAmploraApp::SETTINGS_OK);
    const Bytes marked = ReadBytes(folder.File("a.s"));

    struct Case
    {
        const char* name;
        Bytes file;
        int code;
        // Whether the 0.9f marker is expected in [0][0] of the matrix after the load; if not, the
        // 0.0f from InitChannelTables must still be there.
        bool ampReplaced;
        bool meltReplaced;
    };
    // The reader works front to back and keeps what it accepted before a mismatch. A bad size at 8
    // stops it before either matrix, one at 156 after the amplification matrix, and bad row counts
    // at 428 and 952 after both. The last case writes 305419901, which is 0x1234567D, the magic of
    // dg.n instead of the 0x1234567C of a.s.
    const Case cases[] = {
        {"amplification size 4", WithInt32At(marked, 8, 4), CAmploraApp::SYSTEM_AMPLIFY_SIZE_DIFFERS, false,
         false},
        {"melt size 4", WithInt32At(marked, 156, 4), CAmploraApp::SYSTEM_MELT_SIZE_DIFFERS, true, false},
        {"amplification rows 5", WithInt32At(marked, 428, 5), CAmploraApp::SYSTEM_AMPLIFY_ROWS_DIFFER, true,
         true},
        {"melt rows 7", WithInt32At(marked, 952, 7), CAmploraApp::SYSTEM_MELT_ROWS_DIFFER, true, true},
        {"wrong magic", WithInt32At(marked, 0, 305419901), CAmploraApp::SETTINGS_WRONG_MAGIC, false, false},
    };
    for (const Case& c : cases) {
        CAmploraApp other;
        other.InitChannelTables();
        WriteBytes(folder.File("a.s"), c.file);
        EXPECT_EQ(other.LoadSystemSettings(), c.code) << c.name;
        EXPECT_EQ(other.m_ampCrosstalk[0][0], c.ampReplaced ? 0.9f : 0.0f) << c.name;
        EXPECT_EQ(other.m_meltCrosstalk[0][0], c.meltReplaced ? 0.9f : 0.0f) << c.name;
    }
    // Filters are replaced before the row counts are checked.
    CAmploraApp other;
    // InitFilterDefaults is not called here, so that the six filters checked below point to the
    // file.
    other.InitChannelTables();
    WriteBytes(folder.File("a.s"), WithInt32At(good, 428, 5));
    EXPECT_EQ(other.LoadSystemSettings(), CAmploraApp::SYSTEM_AMPLIFY_ROWS_DIFFER);
    EXPECT_EQ(other.m_filters.size(), 6u);

    // a.s still has the row count 5 from the step above, yet the code is the one for the missing
    // matrix: the tables are checked before the reader gets as far as the rows.
    CAmploraApp noTables;
    EXPECT_EQ(noTables.LoadSystemSettings(), CAmploraApp::SYSTEM_NO_AMPLIFY_MATRIX);
}

TEST_F(SettingsTest, TargetNamesKeepFileOrderAndInsertInOrder)
{
    WriteBytes(folder.File("dg.n"),
               Concat({Hex("7D 56 34 12 02 00 00 00"), Hex("05 00 00 00 47 00 41 00 50 00 44 00 48 00"),
                       Hex("05 00 00 00 41 00 63 00 74 00 69 00 6E 00")}));
    // Loading does not sort: GAPDH stays ahead of Actin, as in the file. Only AddTargetName looks
    // for a place in the order.
    ASSERT_EQ(app.LoadTargetNames(), CAmploraApp::SETTINGS_OK);
    ASSERT_EQ(app.m_targetNames.GetCount(), 2);
    EXPECT_EQ(*app.m_targetNames.GetAt(0), CString(u"GAPDH"));
    EXPECT_EQ(*app.m_targetNames.GetAt(1), CString(u"Actin"));

    // Empties the list in memory only; dg.n keeps its two names until the list is written again.
    app.m_targetNames.RemoveAll();
    EXPECT_EQ(app.AddTargetName(u"RNaseP", FALSE), 0);
    EXPECT_EQ(app.AddTargetName(u"Actin", FALSE), 0);
    EXPECT_EQ(app.AddTargetName(u"GAPDH", FALSE), 0);
    EXPECT_EQ(app.AddTargetName(u"beta", FALSE), 0);
    EXPECT_EQ(app.AddTargetName(u"靶标", FALSE), 0);
    // A name already in the list gives 1 and an empty one -1, and neither adds an entry, as the
    // six names read back below confirm.
    EXPECT_EQ(app.AddTargetName(u"GAPDH", FALSE), 1);
    EXPECT_EQ(app.AddTargetName(u"", FALSE), -1);
    // No SaveTargetNames follows, and still the new object below reads the full list from dg.n, so
    // this call with TRUE is the one relied on to have it written.
    EXPECT_EQ(app.AddTargetName(u"Zeta", TRUE), 0);

    CAmploraApp other;
    ASSERT_EQ(other.LoadTargetNames(), CAmploraApp::SETTINGS_OK);
    std::vector<CString> names;
    for (auto* node = other.m_targetNames.head; node != nullptr; node = node->next) {
        names.push_back(node->value);
    }
    // The order is by character code, not by alphabet: "Zeta" comes before "beta" because capitals
    // have lower codes, and the CJK name comes last.
    EXPECT_EQ(names, (std::vector<CString>{u"Actin", u"GAPDH", u"RNaseP", u"Zeta", u"beta", u"靶标"}));

    // The list is emptied also when the file turns out foreign.
    WriteBytes(folder.File("dg.n"), Hex("7C 56 34 12 00 00 00 00"));
    EXPECT_EQ(other.LoadTargetNames(), CAmploraApp::SETTINGS_WRONG_MAGIC);
    EXPECT_EQ(other.m_targetNames.GetCount(), 0);
}

TEST_F(SettingsTest, TextsLongerThanTheFormatAllowsAreCutWhenWritten)
{
    app.m_strHarlenText1 = CString(std::u16string(1500, u'x'));
    ASSERT_EQ(app.SaveHarlenSettings(), CAmploraApp::SETTINGS_OK);
    CAmploraApp other;
    EXPECT_EQ(other.LoadHarlenSettings(), CAmploraApp::SETTINGS_OK);
    // 1023 units is the longest text a reader accepts, since a count of 1024 is refused as
    // damaged. Cutting on the way out is what keeps the saved file loadable.
    EXPECT_EQ(other.m_strHarlenText1.GetLength(), 1023);
}

// Every reader against every truncation of a good file and against impossible counts.
TEST_F(SettingsTest, DamagedFilesGiveTheirCodesWithoutCrashing)
{
    app.m_strHarlenText1 = u"一";
    app.m_strHarlenText2 = u"二";
    app.m_strIvdText = u"三";
    app.AddTargetName(u"Actin", FALSE);
    app.AddTargetName(u"GAPDH", FALSE);
    ASSERT_EQ(app.SaveHarlenSettings(), CAmploraApp::SETTINGS_OK);
    ASSERT_EQ(app.SaveIvdSettings(), CAmploraApp::SETTINGS_OK);
    ASSERT_EQ(app.SaveSystemSettings(), CAmploraApp::SETTINGS_OK);
    ASSERT_EQ(app.SaveTargetNames(), CAmploraApp::SETTINGS_OK);

    struct Reader
    {
        const char* file;
        std::function<int(CAmploraApp&)> load;
        int damaged;
    };
    // The table of impossible counts below picks its loaders by index from this array, so the
    // order of the entries matters.
    const Reader readers[] = {
        {"Harlen.set", [](CAmploraApp& a) { return a.LoadHarlenSettings(); }, CAmploraApp::kHarlenDamaged},
        {"ivd.set", [](CAmploraApp& a) { return a.LoadIvdSettings(); }, CAmploraApp::kIvdDamaged},
        {"a.s", [](CAmploraApp& a) { return a.LoadSystemSettings(); }, CAmploraApp::kSystemSettingsDamaged},
        {"dg.n", [](CAmploraApp& a) { return a.LoadTargetNames(); }, CAmploraApp::kTargetNamesDamaged},
    };
    for (const Reader& reader : readers) {
        const Bytes good = ReadBytes(folder.File(reader.file));
        // Starts at the empty file and stops one byte short of the whole one. Harlen.set has 16
        // bytes here, which gives the lengths 0 to 15. An existing file of length 0 counts as
        // damaged, not as one that cannot be opened.
        for (std::size_t length = 0; length < good.size(); ++length) {
            WriteBytes(folder.File(reader.file), Slice(good, 0, length));
            CAmploraApp other;
            // Without the tables LoadSystemSettings would answer with its code for a missing
            // matrix instead of the damaged one.
            other.InitChannelTables();
            EXPECT_EQ(reader.load(other), reader.damaged) << reader.file << " cut to " << length;
        }
    }

    // Counts that no valid file can have. The 1024 case brings all 2048 bytes of text, so it is
    // the limit that refuses it and not missing data; the next one has the allowed count 1023 (FF
    // 03) but a single unit behind it.
    const struct
    {
        const char* name;
        const char* file;
        Bytes bytes;
        std::function<int(CAmploraApp&)> load;
        int code;
    } impossible[] = {
        {"text count 1024", "Harlen.set", Concat({Hex("7B 56 34 12 00 04 00 00"), Bytes(2048, 0x41)}),
         readers[0].load, CAmploraApp::kHarlenDamaged},
        {"text count beyond the file", "Harlen.set", Hex("7B 56 34 12 FF 03 00 00 41 00"), readers[0].load,
         CAmploraApp::kHarlenDamaged},
        {"ivd text count huge", "ivd.set", Hex("01 00 00 00 02 00 00 00 FF FF FF 7F"), readers[1].load,
         CAmploraApp::kIvdDamaged},
        {"filter count huge", "a.s", WithInt32At(ReadBytes(folder.File("a.s")), 304, 0x7FFFFFFF),
         readers[2].load, CAmploraApp::kSystemSettingsDamaged},
        {"filter count negative", "a.s", WithInt32At(ReadBytes(folder.File("a.s")), 304, -1), readers[2].load,
         CAmploraApp::kSystemSettingsDamaged},
        {"name count huge", "dg.n", Hex("7D 56 34 12 00 00 00 40"), readers[3].load,
         CAmploraApp::kTargetNamesDamaged},
        {"name count negative", "dg.n", Hex("7D 56 34 12 FF FF FF FF"), readers[3].load,
         CAmploraApp::kTargetNamesDamaged},
    };
    for (const auto& c : impossible) {
        WriteBytes(folder.File(c.file), c.bytes);
        CAmploraApp other;
        other.InitChannelTables();
        EXPECT_EQ(c.load(other), c.code) << c.name;
    }
}
// A Harlen.set that did not load whole is kept beside the new one, with the first free number,
// and what loaded before the damage is saved again.
TEST_F(SettingsTest, AHarlenFileThatDidNotLoadIsMovedAsideBeforeTheSave)
{
    // In the first case "A" is complete, then the second text announces 5 units and only "B"
    // follows: the first text is kept and the second stays empty. In the second case the magic
    // fails, so neither text is taken.
    const struct
    {
        const char* name;
        Bytes bytes;
        int code;
        const char16_t* text1; // after the load
    } cases[] = {
        {"second text cut", Hex("7B 56 34 12 01 00 00 00 41 00 05 00 00 00 42 00"),
         CAmploraApp::kHarlenDamaged, u"A"},
        {"wrong magic", Hex("7C 56 34 12 01 00 00 00 42 00 00 00 00 00"), CAmploraApp::SETTINGS_WRONG_MAGIC,
         u""},
    };
    // Counts the files set aside so far, which is also the number in the latest name. Earlier ones
    // stay in the folder, so the first case gives "-1" and the second "-2".
    int moved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder.File("Harlen.set"), c.bytes);
        CAmploraApp other;
        EXPECT_EQ(other.LoadHarlenSettings(), c.code);
        EXPECT_EQ(other.m_strHarlenText1, CString(c.text1));
        EXPECT_EQ(other.m_strHarlenText2, CString());
        ASSERT_EQ(other.SaveHarlenSettings(), CAmploraApp::SETTINGS_OK);
        ++moved;
        // The file set aside must match the unreadable one byte for byte, so nothing of it is lost
        // when Harlen.set is written anew.
        EXPECT_EQ(ReadBytes(folder.File("Harlen.set.unreadable-" + std::to_string(moved))), c.bytes);
        CAmploraApp reader;
        EXPECT_EQ(reader.LoadHarlenSettings(), CAmploraApp::SETTINGS_OK);
        EXPECT_EQ(reader.m_strHarlenText1, CString(c.text1));
    }

    // A file that loaded, or none at all, is simply replaced.
    for (bool present : {true, false}) {
        // The first pass finds the good Harlen.set saved at the end of the loop above; the second
        // removes it to start with none.
        if (!present) {
            std::filesystem::remove(folder.File("Harlen.set"));
        }
        CAmploraApp other;
        // The result is left unchecked because it differs between the two passes; what matters is
        // that this load comes before the save.
        other.LoadHarlenSettings();
        ASSERT_EQ(other.SaveHarlenSettings(), CAmploraApp::SETTINGS_OK);
        // Number 3 would be the next free one after the two files set aside above, so its absence
        // shows that nothing was moved.
        EXPECT_FALSE(
            std::filesystem::exists(folder.File("Harlen.set.unreadable-" + std::to_string(moved + 1))));
    }
}

// Values the windows branch on: outside their domain they give the default where they are used,
// and the file keeps them as they were.
TEST_F(SettingsTest, StoredValuesOutsideTheirDomainGiveTheDefaultWhereUsed)
{
    // Each row pairs a stored value with what the getters return for it. Orientation accepts 0 and
    // 1 and otherwise gives 1; the sample id order accepts 1 and 2 and otherwise gives 2. Hence a
    // stored 0 is valid for the first and falls back to 2 for the second.
    const struct
    {
        int stored;
        int orientation;
        int sampleIdOrder;
    } cases[] = {{0, 0, 2}, {1, 1, 1}, {2, 1, 2}, {3, 1, 2}, {-1, 1, 2}, {0x7FFFFFFF, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The same four bytes serve as the whole of temporary.set and as the int32 at offset 4 of
        // ivd.set.
        const Bytes value = WithInt32At(Bytes(4, 0), 0, c.stored);
        WriteBytes(folder.File("temporary.set"), value);
        WriteBytes(folder.File("ivd.set"), Concat({Hex("01 00 00 00"), value, kEmptyText}));
        CAmploraApp other;
        ASSERT_EQ(other.LoadTemporarySettings(), CAmploraApp::SETTINGS_OK);
        ASSERT_EQ(other.LoadIvdSettings(), CAmploraApp::SETTINGS_OK);
        EXPECT_EQ(other.GetExportOrientation(), c.orientation);
        EXPECT_EQ(other.GetSampleIdOrder(), c.sampleIdOrder);

        // Saved after the getters have run: they must substitute the default only in what they
        // return, because the members still have to hold the stored value for the files to come
        // out unchanged.
        ASSERT_EQ(other.SaveTemporarySettings(), CAmploraApp::SETTINGS_OK);
        ASSERT_EQ(other.SaveIvdSettings(), CAmploraApp::SETTINGS_OK);
        EXPECT_EQ(ReadBytes(folder.File("temporary.set")), value);
        EXPECT_EQ(Slice(ReadBytes(folder.File("ivd.set")), 4, 4), value);
    }
}
} // namespace
