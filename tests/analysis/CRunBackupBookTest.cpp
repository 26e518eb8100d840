/*
 * Checks the workbook that keeps a copy of the raw readings while a run is going on. A test
 * creates the backup from a document and a list of folders, then for each data point acquires
 * readings, appends them and saves. The finished file is opened again through libxl and its cells
 * are compared with values that can be worked out from channel, well and point. Other tests cover
 * name clashes, folders that cannot be made and a process killed while saving.
 */
#include "analysis/CRunBackupBook.h"

#include "external/libxl/BookPtr.h"
#include "external/libxl/libxl.h"
#include "platform/CAtomicFile.h"
#include "platform/FileSystem.h"
#include "tests/analysis/ExportReadBack.h"
#include "tests/analysis/ExportTestPlate.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

// Uses EXPECT because the function returns a value, and ASSERT works only in functions returning
// void. A failed load is therefore recorded and the caller carries on.
libxl::BookPtr Load(const CString& path)
{
    libxl::BookPtr book(xlCreateXMLBookW());
    EXPECT_TRUE(book->load(path)) << book->errorMessage();
    return book;
}

class CRunBackupBookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Five channels lead to five sheets in every workbook made from this plate. The colors
        // play no part here.
        plate.document.InitDyeChannelInfo({u"FAM", u"Cy5", u"VIC", u"Cy5.5", u"ROX"}, {0, 0, 0, 0, 0});
        plate.document.CreateBackupFilePath(CString::FromUtf8(folder.Path().string()));
    }

    CString Folder(const std::string& name) const { return CString::FromUtf8(folder.File(name)); }

    // One acquisition of every channel: well w reads 1000 * (channel + 1) + w + point.
    void Acquire(int point)
    {
        for (int channel = 0; channel < plate.document.GetChannelCount(); ++channel) {
            std::vector<unsigned int> values(96);
            for (int w = 0; w < 96; ++w) {
                // Channel, well and point can all be read back from the number: channel 0, well 12
                // at point 3 gives 1000 + 12 + 3 = 1015.
                values[w] = static_cast<unsigned int>(1000 * (channel + 1) + w + point);
            }
            // The channel is passed counting from 1, while the loop counts from 0.
            plate.document.AddAmplifyFluOriginalData(values.data(), 96, channel + 1);
        }
    }

    TempFolder folder;
    ExportTestPlate plate;
};

} // namespace

TEST_F(CRunBackupBookTest, OneSheetPerChannelWithTheReadingsOfEveryDataPoint)
{
    CRunBackupBook backup;
    ASSERT_EQ(backup.Create(&plate.document, {Folder("Data2")}), CRunBackupBook::CREATE_OK);
    for (int point = 1; point <= 3; ++point) {
        Acquire(point);
        // With false as the last argument the last channel is written too.
        backup.AppendDataPoint(&plate.document, point, false);
        ASSERT_TRUE(backup.Save());
    }
    EXPECT_EQ(backup.GetPath(), Folder("Data2") + u"/" + plate.document.GetBackupFileCreateTime() + u".xlsx");

    libxl::BookPtr book = Load(backup.GetPath());
    ASSERT_EQ(book->sheetCount(), 5);
    // Sheets are named from 1 and indexed from 0, so index 4 carries the name 5.
    EXPECT_EQ(CString(book->getSheet(4)->name()), u"5");
    const libxl::Sheet* first = book->getSheet(0);
    // Well names fill row 1 from column 1 on. Row 0, column 0 and row 2 stay free, so data point p
    // lands in row p + 2: point 1 in row 3 and point 3 in row 5.
    EXPECT_EQ(CString(first->readStr(1, 1)), u"TubeA1");
    EXPECT_EQ(CString(first->readStr(1, 96)), u"TubeH12");
    // After the 3rd data point the value of B1 (well 13) in channel 0: sheet "1", row 5, column 13.
    EXPECT_EQ(first->readNum(5, 13), 1000.0 + 12 + 3);
    EXPECT_EQ(book->getSheet(2)->readNum(3, 1), 3000.0 + 0 + 1);
    EXPECT_EQ(first->cellType(2, 1), libxl::CELLTYPE_EMPTY);
    EXPECT_EQ(first->cellType(0, 1), libxl::CELLTYPE_EMPTY);
}

TEST_F(CRunBackupBookTest, TheLastChannelStaysEmptyWhenLeftOut)
{
    CRunBackupBook backup;
    ASSERT_EQ(backup.Create(&plate.document, {Folder("Data2")}), CRunBackupBook::CREATE_OK);
    Acquire(1);
    backup.AppendDataPoint(&plate.document, 1, true);
    ASSERT_TRUE(backup.Save());
    libxl::BookPtr book = Load(backup.GetPath());
    EXPECT_EQ(book->getSheet(3)->readNum(3, 1), 4001.0);
    // lastRow is one past the last used row, so 2 means that the sheet holds nothing beyond the
    // well names in row 1.
    EXPECT_EQ(book->getSheet(4)->lastRow(), 2);
}

TEST_F(CRunBackupBookTest, AResumedRunNeverReplacesTheInterruptedRunsCopy)
{
    CRunBackupBook first;
    ASSERT_EQ(first.Create(&plate.document, {Folder("Data2")}), CRunBackupBook::CREATE_OK);
    Acquire(1);
    first.AppendDataPoint(&plate.document, 1, false);
    ASSERT_TRUE(first.Save());
    first.Release();
    // After Release the backup no longer exists for its owner, but the path is kept so the file
    // can still be found.
    EXPECT_FALSE(first.Exists());
    EXPECT_FALSE(first.GetPath().IsEmpty());

    // The same backup time again (a resume within the same second): a new file beside it.
    CRunBackupBook resumed;
    ASSERT_EQ(resumed.Create(&plate.document, {Folder("Data2")}), CRunBackupBook::CREATE_OK);
    EXPECT_NE(resumed.GetPath(), first.GetPath());
    EXPECT_EQ(resumed.GetPath().Right(7), u"_1.xlsx");
    EXPECT_EQ(Load(first.GetPath())->getSheet(0)->readNum(3, 1), 1001.0);
}

TEST_F(CRunBackupBookTest, AFolderThatCannotBeMadeFallsBackOrRunsWithoutBackup)
{
    // An ordinary file now has the name blocked, so no folder can be created beneath it.
    ASSERT_TRUE(ReplaceFileAtomically(Folder("blocked"), "x", 1));
    CRunBackupBook backup;
    // The folders are tried in the order given, and the second is used because the first cannot be
    // made.
    ASSERT_EQ(backup.Create(&plate.document, {Folder("blocked/Data2"), Folder("fallback")}),
              CRunBackupBook::CREATE_OK);
    EXPECT_EQ(backup.GetPath().Left(Folder("fallback").GetLength()), Folder("fallback"));

    CRunBackupBook none;
    EXPECT_EQ(none.Create(&plate.document, {Folder("blocked/Data2")}), CRunBackupBook::CREATE_NO_FOLDER);
    EXPECT_FALSE(none.Exists());
    Acquire(1);
    // Appending without a workbook must do no harm, so a run can go on without a backup. Only Save
    // tells the caller that nothing was written.
    none.AppendDataPoint(&plate.document, 1, false);
    EXPECT_FALSE(none.Save());

    ExportTestPlate empty;
    empty.document.SetChannelCount(0);
    EXPECT_EQ(none.Create(&empty.document, {Folder("Data2")}), CRunBackupBook::CREATE_NO_CHANNELS);
    EXPECT_EQ(none.Create(nullptr, {Folder("Data2")}), CRunBackupBook::CREATE_NO_DOCUMENT);
}

TEST_F(CRunBackupBookTest, ACopyLeftByAKilledRunStillOpens)
{
    CRunBackupBook backup;
    ASSERT_EQ(backup.Create(&plate.document, {Folder("Data2")}), CRunBackupBook::CREATE_OK);
    const CString path = backup.GetPath();
    // The child gets its own copy of the plate and the workbook. Parent and child share only the
    // file on disk, which is what this test is about.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The run goes on saving after every data point until it is killed mid-way.
        for (int point = 1;; ++point) {
            Acquire(point);
            backup.AppendDataPoint(&plate.document, point, false);
            backup.Save();
        }
    }
    libxl::BookPtr probe(xlCreateXMLBookW());
    // Waits up to 2000 * 5 ms = 10 s. A lastRow above 6 means row 6 is written, so at least point
    // 4 has been saved.
    for (int tries = 0; tries < 2000; ++tries) {
        if (probe->load(path) && probe->getSheet(0)->lastRow() > 6) {
            break;
        }
        usleep(5000);
    }
    // SIGKILL cannot be caught, so the child has no chance to finish a save. Waiting for its end
    // makes sure that the file no longer changes when it is read.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    libxl::BookPtr book = Load(path);
    ASSERT_EQ(book->sheetCount(), 5);
    const libxl::Sheet* first = book->getSheet(0);
    ASSERT_GT(first->lastRow(), 6);
    EXPECT_EQ(first->readNum(3, 1), 1001.0);
    // An independent reader opens it too.
    const std::set<std::string> facts = ReadBackExport(folder.File("killed.txt"), {path.ToUtf8()});
    // The reader lists a sheet by bare file name and sheet name, so the folder is cut off after
    // the last slash.
    EXPECT_TRUE(facts.count("sheet\t" + path.ToUtf8().substr(path.ToUtf8().rfind('/') + 1) + "\t1"));
}
