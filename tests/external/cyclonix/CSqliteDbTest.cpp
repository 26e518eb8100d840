/*
 * Exercises the database wrapper against real files: each test builds or opens a file in its
 * fixture's folder and checks the result code before touching data. Open takes the expected
 * application id and version, a mode and an optional schema, and its result tells a created,
 * matching, older, newer, foreign or unopenable file apart. Statements and transactions then work
 * on the open connection, so a test needs a successful Open before it can prepare or execute.
 */
#include "external/cyclonix/CSqliteDb.h"
#include "external/cyclonix/CSqliteTransaction.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr std::int32_t kAppId = 0x51535444;
const char* const kSchema =
    "CREATE TABLE item(id INTEGER PRIMARY KEY, name TEXT NOT NULL, value REAL, data BLOB);";

class SqliteDbTest : public ::testing::Test
{
protected:
    std::string PathOf(const char* name) const { return m_folder.File(name); }

    // Returns -1 when the query yields no row, so a failed count cannot pass for an empty table.
    int CountItems(CSqliteDb& db)
    {
        CSqliteStatement count = db.Prepare("SELECT count(*) FROM item");
        return count.Step() == CSqliteStatement::STEP_ROW ? count.ColumnInt(0) : -1;
    }

    // The test framework builds a new fixture for each test, so file names are resolved through a
    // separate folder object every time.
    TempFolder m_folder;
};

TEST_F(SqliteDbTest, CreatesThenReopensWithTheSameIdAndVersion)
{
    const std::string path = PathOf("a.db");
    CSqliteDb db;
    EXPECT_EQ(db.Open(path, kAppId, 3, CSqliteDb::OPEN_EXISTING), CSqliteDb::OPEN_NOT_FOUND);
    ASSERT_EQ(db.Open(path, kAppId, 3, CSqliteDb::OPEN_OR_CREATE, kSchema), CSqliteDb::OPEN_CREATED);
    EXPECT_TRUE(db.HasTable("item"));
    db.Close();

    EXPECT_EQ(db.Open(path, kAppId, 3, CSqliteDb::OPEN_OR_CREATE, kSchema), CSqliteDb::OPEN_OK);
    EXPECT_EQ(db.StoredVersion(), 3);
    db.Close();
    // The file holds version 3, so asking for 4 reports it as older. The stored version stays
    // readable and is still 3: opening alone does not upgrade the file.
    EXPECT_EQ(db.Open(path, kAppId, 4, CSqliteDb::OPEN_EXISTING), CSqliteDb::OPEN_OLDER);
    EXPECT_EQ(db.StoredVersion(), 3);
    db.Close();
    // Asking for 2 meets a newer file. Unlike the older case this leaves the connection closed, so
    // the next Open needs no Close before it.
    EXPECT_EQ(db.Open(path, kAppId, 2, CSqliteDb::OPEN_EXISTING), CSqliteDb::OPEN_NEWER);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.Open(path, kAppId + 1, 3, CSqliteDb::OPEN_OR_CREATE, kSchema), CSqliteDb::OPEN_NOT_OURS);
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(SqliteDbTest, RefusesFilesThatAreNotOurs)
{
    struct Case
    {
        const char* name;
        std::string content;
    };
    // The explicit length 16 keeps the NUL that ends SQLite's file signature; without it the
    // string would stop after 15 characters. With 20 filler bytes the file has 36 bytes, less than
    // SQLite's 100-byte header, so a correct signature alone must not be enough.
    const Case cases[] = {
        {"text.db", "just some text that is long enough to look like a page header, but is not one at all\n"},
        {"truncated.db", std::string("SQLite format 3\0", 16) + std::string(20, '\x7f')},
    };
    for (const Case& c : cases) {
        // The temporary stream is destroyed at the end of this statement, which writes and closes
        // the file before Open reads it.
        std::ofstream(PathOf(c.name), std::ios::binary) << c.content;
        CSqliteDb db;
        EXPECT_EQ(db.Open(PathOf(c.name), kAppId, 1, CSqliteDb::OPEN_OR_CREATE, kSchema),
                  CSqliteDb::OPEN_NOT_OURS)
            << c.name;
        // The second attempt also shows that the first one, though allowed to create, did not turn
        // the file into a database with our id.
        EXPECT_EQ(db.Open(PathOf(c.name), kAppId, 1, CSqliteDb::OPEN_READ_ONLY), CSqliteDb::OPEN_NOT_OURS)
            << c.name;
    }

    // An SQLite file of another program (no application id, own tables) is not taken over.
    {
        // The inner scope ends this connection before the same file is opened under our id.
        CSqliteDb other;
        ASSERT_EQ(other.Open(PathOf("other.db"), 0, 0, CSqliteDb::OPEN_OR_CREATE), CSqliteDb::OPEN_CREATED);
        ASSERT_TRUE(other.Exec("CREATE TABLE foreign_data(x)"));
    }
    CSqliteDb db;
    EXPECT_EQ(db.Open(PathOf("other.db"), kAppId, 1, CSqliteDb::OPEN_OR_CREATE, kSchema),
              CSqliteDb::OPEN_NOT_OURS);
    // A missing parent folder is a failure, not a reason to create the folder.
    EXPECT_EQ(db.Open(PathOf("missing_folder/x.db"), kAppId, 1, CSqliteDb::OPEN_OR_CREATE, kSchema),
              CSqliteDb::OPEN_FAILED);
}

TEST_F(SqliteDbTest, EmptyFileIsCreatedInPlaceAndReplaceStartsOver)
{
    // Opening the stream is enough to leave a file of zero bytes, which the next Open treats as a
    // new database and fills with the schema.
    std::ofstream(PathOf("empty.db"), std::ios::binary).flush();
    CSqliteDb db;
    ASSERT_EQ(db.Open(PathOf("empty.db"), kAppId, 1, CSqliteDb::OPEN_OR_CREATE, kSchema),
              CSqliteDb::OPEN_CREATED);
    ASSERT_TRUE(db.Exec("INSERT INTO item(name) VALUES ('x')"));
    db.Close();
    ASSERT_EQ(db.Open(PathOf("empty.db"), kAppId, 1, CSqliteDb::CREATE_REPLACE, kSchema),
              CSqliteDb::OPEN_CREATED);
    // Zero rather than -1 means the old row is gone and the table exists again.
    EXPECT_EQ(CountItems(db), 0);
}

TEST_F(SqliteDbTest, BoundValuesRoundTripVerbatim)
{
    CSqliteDb db;
    ASSERT_EQ(db.Open(PathOf("v.db"), kAppId, 1, CSqliteDb::OPEN_OR_CREATE, kSchema),
              CSqliteDb::OPEN_CREATED);
    // The quoted text would drop the table if it were pasted into the SQL. The fourth name needs
    // its length, 3 + 1 + 6 = 10, to keep what follows the NUL. The empty name must be bound as
    // text, since NULL would violate NOT NULL.
    const std::string names[] = {"plain", "x'); DROP TABLE item; --", "靶标 FAM ✓",
                                 std::string("nul\0inside", 10), ""};
    const std::vector<std::uint8_t> blob = {0, 1, 2, 255};
    CSqliteStatement insert = db.Prepare("INSERT INTO item(name, value, data) VALUES (:name, ?2, ?3)");
    ASSERT_TRUE(insert.IsValid());
    ASSERT_EQ(insert.ParameterIndex(":name"), 1);
    for (const std::string& name : names) {
        // SQLite refuses new bindings on a statement that has been stepped until it is reset, so
        // this comes before the binds.
        insert.Reset();
        insert.Bind(1, name);
        insert.Bind(2, 1.25);
        if (name.empty()) {
            insert.BindBlob(3, std::vector<std::uint8_t>{});
        } else {
            insert.BindBlob(3, blob);
        }
        ASSERT_TRUE(insert.Execute()) << db.LastError();
    }
    EXPECT_TRUE(db.HasTable("item"));

    // The fourth column asks SQLite itself about NULL, because an empty vector from ColumnBlob
    // would not show the difference. Ordering by id returns the rows in the order they were
    // inserted.
    CSqliteStatement select = db.Prepare("SELECT name, value, data, data IS NULL FROM item ORDER BY id");
    for (const std::string& name : names) {
        ASSERT_EQ(select.Step(), CSqliteStatement::STEP_ROW);
        EXPECT_EQ(select.ColumnText(0), name);
        EXPECT_DOUBLE_EQ(select.ColumnDouble(1), 1.25);
        EXPECT_EQ(select.ColumnBlob(2), name.empty() ? std::vector<std::uint8_t>{} : blob);
        EXPECT_FALSE(select.ColumnBool(3)) << "an empty blob must not turn into NULL";
    }
    EXPECT_EQ(select.Step(), CSqliteStatement::STEP_DONE);
    EXPECT_FALSE(db.Prepare("SELECT nonsense FROM").IsValid());
}

TEST_F(SqliteDbTest, TransactionRollsBackUnlessCommitted)
{
    CSqliteDb db;
    ASSERT_EQ(db.Open(PathOf("t.db"), kAppId, 1, CSqliteDb::OPEN_OR_CREATE, kSchema),
              CSqliteDb::OPEN_CREATED);
    {
        // Leaving the block without Commit runs the destructor, which has to undo the insert and
        // end the transaction.
        CSqliteTransaction transaction(db);
        ASSERT_TRUE(transaction.IsActive());
        ASSERT_TRUE(db.Exec("INSERT INTO item(name) VALUES ('lost')"));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(CountItems(db), 0);
    {
        CSqliteTransaction transaction(db);
        ASSERT_TRUE(db.Exec("INSERT INTO item(name) VALUES ('kept')"));
        EXPECT_TRUE(transaction.Commit());
    }
    db.Close();
    // Reopening the file shows that the committed row reached the disk and was not just visible to
    // the old connection.
    ASSERT_EQ(db.Open(PathOf("t.db"), kAppId, 1, CSqliteDb::OPEN_READ_ONLY), CSqliteDb::OPEN_OK);
    EXPECT_EQ(CountItems(db), 1);
    EXPECT_FALSE(db.Exec("INSERT INTO item(name) VALUES ('read only')"));
}

} // namespace
