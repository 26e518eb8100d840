/*
 * Checks the power-off record store against real files: the exact bytes it writes, the codes its
 * operations return, and what survives a damaged file or a failed save. The fixture points the
 * store at a program folder, and changes reach the file without a separate save call. Several
 * tests therefore open a second store on the same folder, to see what is on disk and not what the
 * first store holds in memory.
 */
#include "workspace/PowerOffRecordStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramFolderScope.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
// The temperatures are exact in binary floating point, so records can be compared for equality
// after a round trip. Without a path argument the path is 16 characters long, a length the
// damaged-file test counts on.
tagPowerOffRecord MakeRecord(int id, const CString& sn, const CString& path = u"C:/data/run.qstd")
{
    tagPowerOffRecord record;
    record.id = id;
    record.segment = 1;
    record.step = 2;
    record.cycle = 3;
    record.filePath = path;
    record.serialNumber = sn;
    record.startTime = 1700000000;
    record.meltStartTemp = 60.0f;
    record.meltEndTemp = 95.0f;
    record.meltCurrentTemp = 72.5f;
    return record;
}

class PowerOffStoreTest : public ::testing::Test
{
protected:
    // -3 is the expected answer here: the folder has no record file yet, and the store can still
    // be used.
    void SetUp() override { ASSERT_EQ(store.SetFolder(folder.Folder()), -3); }

    Bytes File() const { return ReadBytes(folder.File("POPROTECT.po")); }

    ProgramFolderScope folder;
    PowerOffRecordStore store;
};

TEST_F(PowerOffStoreTest, FileLayoutOfOneRecord)
{
    tagPowerOffRecord record = MakeRecord(7, u"SN1", u"运行.qstd");
    ASSERT_EQ(store.Add(record), 0);
    // Numbers are little-endian: a header with the record count, then segment, step and cycle, an
    // 8-byte start time (1700000000 is 0x6553F100) and three floats. Each string is its length in
    // UTF-16 units followed by the units, with no terminator, so the path counts 7. The id 7
    // appears nowhere in the file.
    EXPECT_EQ(File(), Concat({Hex("69 69 00 00 01 00 00 00"), Hex("01 00 00 00 02 00 00 00 03 00 00 00"),
                              Hex("00 F1 53 65 00 00 00 00"), Hex("00 00 70 42 00 00 BE 42 00 00 91 42"),
                              Hex("07 00 00 00 D0 8F 4C 88 2E 00 71 00 73 00 74 00 64 00"),
                              Hex("03 00 00 00 53 00 4E 00 31 00")}));

    // Removing the last record leaves the header alone.
    ASSERT_EQ(store.RemoveById(7), 0);
    EXPECT_EQ(File(), Hex("69 69 00 00 00 00 00 00"));
}

TEST_F(PowerOffStoreTest, RecordsComeBackAsWritten)
{
    for (int i = 0; i < 101; ++i) {
        CString sn;
        sn.Format(u"仪器-%d", i);
        ASSERT_EQ(store.Add(MakeRecord(i, sn)), 0);
    }
    ASSERT_EQ(store.UpdatePosition(100, 4, 5, 6), 0);
    ASSERT_EQ(store.SetMeltTemp(100, 88.25f), 0);

    PowerOffRecordStore reread;
    ASSERT_EQ(reread.SetFolder(folder.Folder()), 0);
    ASSERT_EQ(reread.GetCount(), 101);
    for (int i = 0; i < 101; ++i) {
        tagPowerOffRecord expected;
        ASSERT_EQ(store.GetAt(i, &expected), 0);
        expected.id = -1; // ids are not stored
        tagPowerOffRecord actual;
        ASSERT_EQ(reread.GetAt(i, &actual), 0);
        EXPECT_EQ(actual, expected) << i;
    }
    tagPowerOffRecord last;
    reread.GetAt(100, &last);
    EXPECT_EQ(last.segment, 4);
    EXPECT_EQ(last.cycle, 6);
    EXPECT_EQ(last.meltCurrentTemp, 88.25f);
}

TEST_F(PowerOffStoreTest, OperationCodes)
{
    ASSERT_EQ(store.Add(MakeRecord(1, u"A")), 0);
    ASSERT_EQ(store.Add(MakeRecord(2, u"B")), 0);
    ASSERT_EQ(store.Add(MakeRecord(3, u"B")), 0);

    // Two records share this serial number, and the lower index is returned. The search is
    // case-sensitive, as the next line shows.
    EXPECT_EQ(store.FindBySN(u"B"), 1);
    EXPECT_EQ(store.FindBySN(u"b"), -1);
    EXPECT_EQ(store.FindBySN(u"C"), -1);
    EXPECT_EQ(store.UpdatePosition(9, 0, 0, 0), -3);
    EXPECT_EQ(store.SetMeltTemp(9, 1.0f), -3);
    // An unknown id gives a positive 1 here, unlike the -3 of the two updates above.
    EXPECT_EQ(store.RemoveById(9), 1);
    EXPECT_EQ(store.RemoveAt(-1), -2);
    EXPECT_EQ(store.RemoveAt(3), -3);
    tagPowerOffRecord out;
    EXPECT_EQ(store.GetAt(-1, &out), -1);
    EXPECT_EQ(store.GetAt(3, &out), -2);

    // Removing index 1 drops id 2 and moves id 3 down into its place. The search gives 1 again, so
    // the id is read to prove which record is there now.
    EXPECT_EQ(store.RemoveAt(1), 0);
    EXPECT_EQ(store.FindBySN(u"B"), 1);
    ASSERT_EQ(store.GetAt(1, &out), 0);
    EXPECT_EQ(out.id, 3);

    PowerOffRecordStore other;
    EXPECT_EQ(other.SetFolder(CString()), -1);
}

TEST_F(PowerOffStoreTest, MovingToAFolderWithoutAFileForgetsTheOldRecords)
{
    ASSERT_EQ(store.Add(MakeRecord(1, u"A")), 0);
    TempFolder empty;
    EXPECT_EQ(store.SetFolder(CString::FromUtf8(empty.Path().string() + "/")), -3);
    EXPECT_EQ(store.GetCount(), 0);
    EXPECT_EQ(store.FindBySN(u"A"), -1);
}

TEST_F(PowerOffStoreTest, FailedSaveIsReportedAndKeepsTheLastGoodFile)
{
    ASSERT_EQ(store.Add(MakeRecord(1, u"A")), 0);
    const Bytes saved = File();

    PowerOffRecordStore unreachable;
    unreachable.SetFolder(folder.Folder() + u"missing/");
    EXPECT_EQ(unreachable.Add(MakeRecord(2, u"B")), PowerOffRecordStore::kSaveFailed);
    // The record stays in memory although it could not be written.
    EXPECT_EQ(unreachable.GetCount(), 1);
    EXPECT_EQ(File(), saved);
}

TEST_F(PowerOffStoreTest, DamagedFilesKeepOnlyWholeRecords)
{
    ASSERT_EQ(store.Add(MakeRecord(1, u"A")), 0);
    ASSERT_EQ(store.Add(MakeRecord(2, u"B")), 0);
    const Bytes good = File();
    // An 8-byte header, then 40 fixed bytes (12 for the position, 8 for the time, 12 for the
    // temperatures, 4 for each of two string lengths), 16 path units and 1 serial unit of 2 bytes
    // each: 82 in all.
    const std::size_t firstRecordEnd = 8 + 40 + 2 * 16 + 2 * 1;

    // Tries every cut short of the full file, even an empty one. From 82 bytes on, the first
    // record is whole and must be kept, while the load still reports damage.
    for (std::size_t length = 0; length < good.size(); ++length) {
        WriteBytes(folder.File("POPROTECT.po"), Slice(good, 0, length));
        PowerOffRecordStore reread;
        reread.SetFolder(folder.Folder());
        EXPECT_EQ(reread.Load(), PowerOffRecordStore::kDamaged) << length;
        EXPECT_EQ(reread.GetCount(), length >= firstRecordEnd ? 1 : 0) << length;
    }

    // The overlong path states 0x400, or 1024, units and all 2048 of its bytes are present, so it
    // is the length limit that refuses it and not a file that ends early.
    const struct
    {
        const char* name;
        Bytes bytes;
        int code;
    } cases[] = {
        {"wrong magic", Hex("69 70 00 00 00 00 00 00"), -2},
        {"negative count", Hex("69 69 00 00 FF FF FF FF"), 1},
        {"huge count", Hex("69 69 00 00 FF FF FF 7F 00 00"), PowerOffRecordStore::kDamaged},
        {"path longer than 1023 units",
         Concat({Hex("69 69 00 00 01 00 00 00"), Bytes(32, 0), Hex("00 04 00 00"), Bytes(2048, 0x41),
                 Bytes(4, 0)}),
         PowerOffRecordStore::kDamaged},
    };
    for (const auto& c : cases) {
        WriteBytes(folder.File("POPROTECT.po"), c.bytes);
        PowerOffRecordStore reread;
        reread.SetFolder(folder.Folder());
        EXPECT_EQ(reread.Load(), c.code) << c.name;
        EXPECT_EQ(reread.GetCount(), 0) << c.name;
    }
}

// The start page's worker and the user-interface thread use the store at the same time.
TEST_F(PowerOffStoreTest, TwoThreadsShareTheStore)
{
    constexpr int kPerThread = 50;
    auto work = [this](int first) {
        for (int i = first; i < first + kPerThread; ++i) {
            CString sn;
            sn.Format(u"SN%d", i);
            EXPECT_EQ(store.Add(MakeRecord(i, sn)), 0);
            EXPECT_EQ(store.UpdatePosition(i, i, 0, 0), 0);
            // Only found or not found can be checked, because the other thread's removals may
            // shift the index at any moment.
            EXPECT_GE(store.FindBySN(sn), 0);
            if (i % 2 == 0) {
                EXPECT_EQ(store.RemoveById(i), 0);
            }
        }
    };
    std::thread worker(work, 0);
    // This thread takes ids 50 to 99 while the worker takes 0 to 49, so neither touches the
    // other's records.
    work(kPerThread);
    worker.join();

    PowerOffRecordStore reread;
    ASSERT_EQ(reread.SetFolder(folder.Folder()), 0);
    // Each thread adds 50 records and removes its 25 even ids, which leaves 50 in total. The
    // segment was set to the id, so each one left must be odd.
    ASSERT_EQ(reread.GetCount(), kPerThread);
    for (int i = 0; i < kPerThread; ++i) {
        tagPowerOffRecord record;
        reread.GetAt(i, &record);
        EXPECT_EQ(record.segment % 2, 1);
    }
}
} // namespace
