/*
 * Checks that a key-value settings store keeps what it is given across restarts and survives
 * failed saves, damaged files and paths that cannot be used. The fixture gives every test a random
 * temporary directory and one log; reopen() plays the part of a restart by building a new store on
 * the same path. Tests write through one store, let it go out of scope or leave it open, then
 * compare what a second store reads. The damage tests take file contents from a maker function,
 * put them at the store's path and expect a numbered copy beside a fresh, empty store.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteDb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that nothing is translated and copies can be compared byte for byte. A file
// that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The stream creates no directories, so a test must make the parent
// first, and a failed write goes unreported here.
void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937 for a given seed, so each seed yields the same bytes on
// every run and platform, and a failure can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
    return bytes;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two random numbers go into the name so that test processes running at the same time do
        // not share a directory.
        std::random_device seed;
        dir_ = fs::temp_directory_path() /
               ("lanechase-settings-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        ASSERT_FALSE(fs::exists(dir_));
        // Neither dir_ nor "nested" is created here: open() has to make both levels. A test that
        // puts its own bytes at file_ must call create_directories first.
        file_ = dir_ / "nested" / "settings.db";
        log_.setSink(nullptr);
        log_.setCapture(true);
    }
    void TearDown() override {
        // The error_code overload does not throw, so a directory that cannot be removed does not
        // fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A fresh store on file_, as the game sees it after a restart.
    std::unique_ptr<SettingsStore> reopen() {
        auto store = std::make_unique<SettingsStore>();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and only
        // work in void functions. An earlier store on the same file may still be open when this is
        // called.
        EXPECT_TRUE(store->open(file_, log_));
        return store;
    }

    // Copies lie beside the store and count from 1, such as settings.db.damaged-1.
    fs::path damagedCopy(int n) const { return fs::path(file_.string() + ".damaged-" + std::to_string(n)); }

    fs::path dir_;
    fs::path file_;
    // Shared by every store a test opens, so counts of captured lines cover the whole test unless
    // capture is restarted.
    Log log_;
};

TEST_F(SettingsStoreTest, OpenCreatesTheFileAndItsDirectories) {
    SettingsStore store;
    ASSERT_TRUE(store.open(file_, log_));
    EXPECT_TRUE(fs::is_regular_file(file_));
    EXPECT_EQ(store.path(), file_);
    EXPECT_FALSE(store.dirty());
    // Creating a new file is normal and must leave no message.
    EXPECT_TRUE(log_.captured().empty());
}

TEST_F(SettingsStoreTest, ValuesRoundTripAcrossReopen) {
    {
        auto store = reopen();
        store->setInt("coins", 1234);
        store->setInt("lowest", std::numeric_limits<int>::min());
        store->setInt("highest", std::numeric_limits<int>::max());
        store->setString("EquipedPlayer", "runner_2");
        store->setString("empty", "");
        store->setFloat("volume", 0.3f);
        // The smallest positive float: any rounding on the way to disk and back would turn it into
        // 0 or another value.
        store->setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->setInt("gone", 7);
        // After this save "coins" (1234) and "gone" are rows on disk, so the second save has to
        // overwrite one row and remove another, not just add some.
        ASSERT_TRUE(store->save());
        store->deleteKey("gone");
        store->setInt("coins", 1300);
        ASSERT_TRUE(store->save());
    }
    auto store = reopen();
    EXPECT_EQ(store->getInt("coins"), 1300);
    EXPECT_EQ(store->getInt("lowest"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getInt("highest"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getString("EquipedPlayer"), "runner_2");
    EXPECT_TRUE(store->hasKey("empty"));
    // The default differs from the stored text, so an empty string mistaken for a missing key
    // would show.
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_EQ(store->getFloat("volume"), 0.3f);
    EXPECT_EQ(store->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // NaN equals nothing, itself included, hence isnan. SQLite turns a bound NaN double into NULL,
    // so this value is easily lost; the default 1 would reveal that.
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1)));
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->getInt("gone", -5), -5);
    EXPECT_FALSE(store->dirty());
}

// New keys take entries made in advance and dropped keys give theirs back: many more keys than
// there are spares, long keys, deletions and a full clear in between must all read back whole.
TEST_F(SettingsStoreTest, ManyNewKeysAcrossDeletionsAndClearsRoundTrip) {
    // The fixed part alone has 51 characters, more than the 15 or 22 that common standard
    // libraries keep inside the string object.
    const auto keyOf = [](int i) {
        return "a key long enough to leave the short-string buffer " + std::to_string(i);
    };
    {
        auto store = reopen();
        for (int i = 0; i < 20; ++i) store->setInt(keyOf(i), i);
        // Clears keys that were never saved. Keys 0 to 19 then come back with 1000 added, so key 5
        // must read 1005; a leftover 5 would show that the clear failed.
        store->deleteAll();
        for (int i = 0; i < 100; ++i) store->setInt(keyOf(i), 1000 + i);
        // Drops 0, 3, ... 99, which is 34 keys and leaves 66.
        for (int i = 0; i < 100; i += 3) store->deleteKey(keyOf(i));
        ASSERT_TRUE(store->save());
        // 40 new keys are more than the 34 just dropped, so entries given back by the deletions
        // cannot serve them all.
        for (int i = 100; i < 140; ++i) store->setString(keyOf(i), "text " + std::to_string(i));
        store->setInt("short", 5);
        ASSERT_TRUE(store->save());
    }
    auto store = reopen();
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 0)
            EXPECT_FALSE(store->hasKey(keyOf(i))) << i;
        else
            EXPECT_EQ(store->getInt(keyOf(i), -1), 1000 + i) << i;
    }
    for (int i = 100; i < 140; ++i) EXPECT_EQ(store->getString(keyOf(i)), "text " + std::to_string(i)) << i;
    EXPECT_EQ(store->getInt("short"), 5);
}

TEST_F(SettingsStoreTest, UnsavedChangesAreNotOnDisk) {
    {
        auto store = reopen();
        store->setInt("coins", 10);
        store->setString("ActiveMission_0", "run 500");
        ASSERT_TRUE(store->save());
        store->setInt("coins", 99);
        store->setInt("shopCoins", 5);
        store->deleteKey("ActiveMission_0");
        // The store goes out of scope while dirty: its destructor must not save. One changed, one
        // added and one deleted key cover the three ways memory can differ from the file.
        EXPECT_TRUE(store->dirty());
    }
    auto store = reopen();
    EXPECT_EQ(store->getInt("coins"), 10);
    EXPECT_FALSE(store->hasKey("shopCoins"));
    EXPECT_EQ(store->getString("ActiveMission_0"), "run 500");
}

TEST_F(SettingsStoreTest, DirtyTracksChangesSinceTheLastSave) {
    auto store = reopen();
    store->setInt("coins", 3);
    EXPECT_TRUE(store->dirty());
    ASSERT_TRUE(store->save());
    EXPECT_FALSE(store->dirty());
    store->setInt("coins", 3);
    EXPECT_FALSE(store->dirty()) << "setting the value a key already has is no change";
    // Deleting a key that does not exist leaves nothing to write.
    store->deleteKey("never-set");
    EXPECT_FALSE(store->dirty());
    store->setFloat("coins", 3);
    EXPECT_TRUE(store->dirty()) << "the same number as another type is a change";
}

TEST_F(SettingsStoreTest, AFailedSaveWritesNothingAndIsRetried) {
    {
        auto store = reopen();
        store->setInt("coins", 1);
        store->setInt("old", 2);
        ASSERT_TRUE(store->save());
    }
    // A second connection makes the file refuse one row, so the save fails halfway through its keys
    // ("a" and "b" are written before "poison", "z" after it).
    SqliteDb other = SqliteDb::openFile(file_, false);
    ASSERT_TRUE(other.isOpen());
    // The trigger is part of the database, so it also acts on the store's own connection.
    // RAISE(ABORT) undoes only the failing INSERT and keeps earlier changes of the same
    // transaction, so "a" and "b" stay out of the file only if the save rolls everything back.
    ASSERT_EQ(other.exec("CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'poison' "
                         "BEGIN SELECT RAISE(ABORT, 'refused by test'); END"),
              SQLITE_OK);

    auto store = reopen();
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->setString("poison", "x");
    store->setInt("z", 3);
    store->setInt("coins", 50);
    // A deletion is pending too, so the failed save must leave the row of "old" in place as well.
    store->deleteKey("old");
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(log_.contains("could not be saved (refused by test)"));
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getInt("coins"), 50) << "memory keeps the unsaved values";

    {
        // A separate store shows what is on disk while the first still holds its unsaved values.
        auto seen = reopen();
        EXPECT_FALSE(seen->hasKey("a"));
        EXPECT_FALSE(seen->hasKey("b"));
        EXPECT_FALSE(seen->hasKey("poison"));
        EXPECT_EQ(seen->getInt("coins"), 1);
        EXPECT_EQ(seen->getInt("old"), 2);
    }

    ASSERT_EQ(other.exec("DROP TRIGGER refuse"), SQLITE_OK);
    // No setter is called again: the five values and the deletion must still be pending from the
    // failed save, or they would be missing from the file now.
    EXPECT_TRUE(store->save());
    EXPECT_FALSE(store->dirty());
    auto seen = reopen();
    EXPECT_EQ(seen->getInt("a"), 1);
    EXPECT_EQ(seen->getInt("b"), 2);
    EXPECT_EQ(seen->getString("poison"), "x");
    EXPECT_EQ(seen->getInt("z"), 3);
    EXPECT_EQ(seen->getInt("coins"), 50);
    EXPECT_FALSE(seen->hasKey("old"));
}

// A key holds one value of one type. A getter for another type returns its default and converts
// nothing, so 5 stored as an int does not read as 5.0.
TEST_F(SettingsStoreTest, TypeReplacement) {
    auto store = reopen();
    store->setInt("k", 5);
    EXPECT_EQ(store->getString("k", "dflt"), "dflt");
    EXPECT_EQ(store->getFloat("k", -1), -1);

    store->setString("k", "five");
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k"), "five");
    ASSERT_TRUE(store->save());
    {
        auto seen = reopen();
        EXPECT_EQ(seen->getInt("k", -1), -1);
        EXPECT_EQ(seen->getString("k"), "five");
    }

    store->setFloat("k", 2.5f);
    EXPECT_EQ(store->getString("k", "dflt"), "dflt");
    EXPECT_EQ(store->getFloat("k"), 2.5f);
    store->setInt("k", 8);
    EXPECT_EQ(store->getFloat("k", -1), -1);
    // The row on disk held text until now; the save must replace its type along with its value,
    // and a reopened store must find no trace of the old one.
    ASSERT_TRUE(store->save());
    auto seen = reopen();
    EXPECT_EQ(seen->getInt("k"), 8);
    EXPECT_EQ(seen->getFloat("k", -1), -1);
    EXPECT_EQ(seen->getString("k", "dflt"), "dflt");
}

TEST_F(SettingsStoreTest, ValueReportsTheCurrentTypeAndValue) {
    // Never opened: setting, reading and deleting need no file.
    SettingsStore store;
    EXPECT_FALSE(store.value("coins").has_value());
    store.setInt("coins", 4);
    store.setFloat("speed", 1.5f);
    store.setString("name", "abc");
    // Value compares the type as well as the number or text it holds.
    EXPECT_EQ(store.value("coins"), SettingsStore::Value(4));
    EXPECT_EQ(store.value("speed"), SettingsStore::Value(1.5f));
    EXPECT_EQ(store.value("name"), SettingsStore::Value(std::string("abc")));
    store.deleteKey("name");
    EXPECT_FALSE(store.value("name").has_value());
}

TEST_F(SettingsStoreTest, KeysAndTextWithSqlMetacharactersRoundTrip) {
    // Each text serves as a key and as a value, the empty one included. The last needs its length
    // of 12 (8 + 1 + 3), since a string built from the plain literal would end at the NUL after 8
    // characters.
    const std::vector<std::string> texts = {
        "it's",
        "\"double\"",
        "'; DROP TABLE entries; --",
        "x' OR '1'='1",
        "%_*?[]",
        "back\\slash",
        "semi;colon",
        "line\nbreak",
        "unicode \xe2\x9c\x93",
        "",
        std::string("embedded\0nul", 12),
    };
    {
        auto store = reopen();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            store->setInt(texts[i], static_cast<int>(i));
            store->setString("value_" + std::to_string(i), texts[i]);
        }
        ASSERT_TRUE(store->save());
        // Pasted into a WHERE clause, this key would match every row. The checks below find the
        // other rows intact, so it was taken as plain data.
        store->deleteKey("x' OR '1'='1");
        ASSERT_TRUE(store->save());
    }
    auto store = reopen();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        if (texts[i] == "x' OR '1'='1")
            EXPECT_FALSE(store->hasKey(texts[i]));
        else
            EXPECT_EQ(store->getInt(texts[i], -1), static_cast<int>(i));
        // The text equal to a deleted key is still there as a value, and "missing" tells a lost
        // row from the empty text at index 9.
        EXPECT_EQ(store->getString("value_" + std::to_string(i), "missing"), texts[i]);
    }
    EXPECT_FALSE(store->hasKey("embedded")) << "a key is not cut at a NUL";
}

TEST_F(SettingsStoreTest, DeleteAllEmptiesTheFileOnSave) {
    {
        auto store = reopen();
        store->setInt("a", 1);
        store->setString("b", "2");
        ASSERT_TRUE(store->save());
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_TRUE(store->dirty());
        // Set after the clear and before the save, so the clear must remove the old rows without
        // taking this one along.
        store->setInt("c", 3);
        ASSERT_TRUE(store->save());
    }
    auto store = reopen();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getInt("c"), 3);
}

TEST_F(SettingsStoreTest, ChangesMadeBeforeOpenStayOnTopOfTheFile) {
    {
        auto store = reopen();
        store->setInt("coins", 1);
        store->setInt("kept", 2);
        store->setInt("removed", 3);
        ASSERT_TRUE(store->save());
    }
    SettingsStore store;
    store.setInt("coins", 40);
    store.setString("fresh", "yes");
    // The store does not know this key yet, but the deletion has to be remembered, or loading the
    // file would bring the 3 back.
    store.deleteKey("removed");
    EXPECT_FALSE(store.save()) << "no file yet";
    ASSERT_TRUE(store.open(file_, log_));
    EXPECT_EQ(store.getInt("coins"), 40);
    EXPECT_EQ(store.getInt("kept"), 2);
    EXPECT_FALSE(store.hasKey("removed"));
    // The early changes now lie over the loaded values but are not in the file, so a save is still
    // due.
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.save());

    auto seen = reopen();
    EXPECT_EQ(seen->getInt("coins"), 40);
    EXPECT_EQ(seen->getInt("kept"), 2);
    EXPECT_EQ(seen->getString("fresh"), "yes");
    EXPECT_FALSE(seen->hasKey("removed"));
}

// Writes a store with enough entries to span several pages.
std::string someDatabaseBytes(const fs::path& file, Log& log) {
    {
        // The inner scope closes the store before its bytes are read, so the file is complete and
        // no longer in use when it is removed.
        SettingsStore store;
        EXPECT_TRUE(store.open(file, log));
        // 400 values of 40 characters are 16,000 bytes before keys and overhead, several times
        // SQLite's default page of 4096 bytes.
        for (int i = 0; i < 400; ++i) store.setString("key_" + std::to_string(i), std::string(40, 'v'));
        EXPECT_TRUE(store.save());
    }
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
}

std::string foreignSchemaBytes(const fs::path& file) {
    {
        // A sound SQLite database whose table has the expected name but other columns. An
        // integrity check alone accepts it, so open() must look at the schema too.
        SqliteDb db = SqliteDb::openFile(file, true);
        EXPECT_EQ(db.exec("CREATE TABLE entries(name TEXT, data BLOB)"), SQLITE_OK);
        EXPECT_EQ(db.exec("INSERT INTO entries VALUES('coins', x'00ff')"), SQLITE_OK);
    }
    std::string bytes = readBytes(file);
    fs::remove(file);
    return bytes;
}

// The rows still read back; only the integrity check sees that the free-page list in the header
// points past the end of the file.
std::string brokenFreeListBytes(const fs::path& file, Log& log) {
    std::string bytes = someDatabaseBytes(file, log);
    // Two big-endian 32-bit numbers at offset 32 of the SQLite header: first free page 0x7f000000,
    // about 2.1 billion, and a count of 1. Eight bytes replace eight, so the file keeps its
    // length.
    const char firstFreePageAndCount[8] = {0x7f, 0, 0, 0, 0, 0, 0, 1};
    bytes.replace(32, sizeof firstFreePageAndCount, firstFreePageAndCount, sizeof firstFreePageAndCount);
    return bytes;
}

struct DamageCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A plain function pointer, so a lambda used here cannot capture. It returns the bytes to test
    // with and may use scratch for a temporary database.
    std::string (*make)(const fs::path& scratch, Log& log);
    // gtest finds this through the argument's type and prints the name in failures instead of the
    // struct's raw bytes.
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsKeptAsideAndAnEmptyStoreStarts) {
    fs::create_directories(file_.parent_path());
    // The maker works on another path, so nothing it does leaves a file at file_.
    const std::string original = GetParam().make(dir_ / "scratch.db", log_);
    ASSERT_FALSE(original.empty());
    writeBytes(file_, original);
    // Capture is restarted because the maker may have used log_, and exactly one line is expected
    // from the open below.
    log_.setCapture(false);
    log_.setCapture(true);

    {
        SettingsStore store;
        ASSERT_TRUE(store.open(file_, log_));
        // Some of the makers' contents mention these keys. Nothing may be salvaged from a damaged
        // file, even where rows could still be read.
        EXPECT_FALSE(store.hasKey("coins"));
        EXPECT_FALSE(store.hasKey("key_1"));
        ASSERT_EQ(log_.captured().size(), 1u);
        EXPECT_TRUE(log_.contains("settings store " + file_.string() + " is damaged ("));
        EXPECT_TRUE(log_.contains("; kept as " + damagedCopy(1).string() + ", starting empty"));
        store.setInt("coins", 9);
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(readBytes(damagedCopy(1)), original);
    auto store = reopen();
    EXPECT_EQ(store->getInt("coins"), 9);
    // Still the one line from the first open, so reopening the replacement reported nothing.
    EXPECT_EQ(log_.captured().size(), 1u) << "the new store is sound";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFileTest,
    ::testing::Values(DamageCase{"RandomBytes", [](const fs::path&, Log&) { return randomBytes(8192, 7); }},
                      DamageCase{"TextFile",
                                 [](const fs::path&, Log&) {
                                     return std::string("coins=12\nshopCoins=3\nEquipedPlayer=runner\n");
                                 }},
                      DamageCase{"TruncatedDatabase",
                                 [](const fs::path& scratch, Log& log) {
                                     const std::string whole = someDatabaseBytes(scratch, log);
                                     // The first half keeps the header, so the file still looks
                                     // like SQLite while the pages it counts on are gone.
                                     return whole.substr(0, whole.size() / 2);
                                 }},
                      DamageCase{"BrokenFreePageList", brokenFreeListBytes},
                      DamageCase{"DatabaseWithForeignSchema",
                                 [](const fs::path& scratch, Log&) { return foreignSchemaBytes(scratch); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
    fs::create_directories(file_.parent_path());
    const std::string first = randomBytes(3000, 1);
    const std::string second = randomBytes(5000, 2);

    writeBytes(file_, first);
    // The returned store is dropped at once, so the file is closed before the next bytes replace
    // it.
    reopen();
    writeBytes(file_, second);
    reopen();

    EXPECT_EQ(readBytes(damagedCopy(1)), first);
    EXPECT_EQ(readBytes(damagedCopy(2)), second);
    EXPECT_TRUE(log_.contains("kept as " + damagedCopy(2).string()));
    // Two damaged files make two copies; the sound store created in between must not be set aside.
    EXPECT_FALSE(fs::exists(damagedCopy(3)));
}

TEST_F(SettingsStoreTest, AnEmptyFileIsASoundEmptyStore) {
    fs::create_directories(file_.parent_path());
    // SQLite takes a file of zero length as a database without tables, so this is a new store and
    // not a damaged one.
    writeBytes(file_, "");
    auto store = reopen();
    EXPECT_TRUE(log_.captured().empty());
    EXPECT_FALSE(fs::exists(damagedCopy(1)));
    store->setInt("coins", 2);
    EXPECT_TRUE(store->save());
}

TEST_F(SettingsStoreTest, WithoutAPossibleFileTheStoreWorksInMemory) {
    fs::create_directories(dir_);
    // A regular file in place of the parent directory makes the path impossible on every platform,
    // without relying on permissions.
    writeBytes(dir_ / "blocker", "a file where a directory should be");
    const fs::path impossible = dir_ / "blocker" / "settings.db";

    SettingsStore store;
    EXPECT_FALSE(store.open(impossible, log_));
    EXPECT_TRUE(log_.contains("settings store " + impossible.string() + " cannot be used ("));
    EXPECT_TRUE(log_.contains("keeping settings in memory only"));
    store.setInt("coins", 6);
    EXPECT_EQ(store.getInt("coins"), 6);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(readBytes(dir_ / "blocker"), "a file where a directory should be");
}

} // namespace
} // namespace engine
