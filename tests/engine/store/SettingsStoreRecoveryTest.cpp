// Files the store can read but could never save into again: without care the player's progress
// would silently stop being kept from that day on.
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SettingsStoreRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = fs::temp_directory_path() /
               ("lanechase-recovery-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        fs::create_directories(dir_);
        file_ = dir_ / "settings.db";
        log_.setSink(nullptr);
        log_.setCapture(true);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A store file holding some progress, as the game leaves it.
    std::string progressBytes() {
        {
            SettingsStore store;
            EXPECT_TRUE(store.open(file_, log_));
            store.setInt("coins", 1250);
            store.setFloat("volume", 0.5f);
            store.setString("name", "rider");
            EXPECT_TRUE(store.save());
        }
        std::string bytes = readBytes(file_);
        fs::remove(file_);
        log_.setCapture(false);
        log_.setCapture(true);
        return bytes;
    }

    fs::path dir_, file_;
    Log log_;
};

// Byte 18 of the header is the format version a writer needs; one from a later format may be
// read but not written.
TEST_F(SettingsStoreRecoveryTest, AFileThatOnlyReadsIsKeptAsideAndItsEntriesGoIntoANewFile) {
    std::string bytes = progressBytes();
    bytes[18] = 3;
    writeBytes(file_, bytes);
    const fs::path aside = dir_ / "settings.db.damaged-1";
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(file_, log_));
        ASSERT_EQ(log_.captured().size(), 1u);
        EXPECT_TRUE(log_.contains("cannot be written (it opens for reading only); kept as " + aside.string() +
                                  ", its entries carried into a new file"));
        EXPECT_EQ(store.getInt("coins"), 1250);
        store.setInt("coins", 1300);
        EXPECT_TRUE(store.save());
    }
    EXPECT_EQ(readBytes(aside), bytes);
    SettingsStore again;
    ASSERT_TRUE(again.open(file_, log_));
    EXPECT_EQ(again.getInt("coins"), 1300);
    EXPECT_EQ(again.getFloat("volume"), 0.5f);
    EXPECT_EQ(again.getString("name"), "rider");
    EXPECT_EQ(log_.captured().size(), 1u);
}

// Changes made before the file was opened win over the carried entries, as over any file's.
TEST_F(SettingsStoreRecoveryTest, ChangesBeforeOpeningWinOverTheCarriedEntries) {
    std::string bytes = progressBytes();
    bytes[18] = 3;
    writeBytes(file_, bytes);
    {
        SettingsStore store;
        store.setInt("coins", 7);
        store.deleteKey("name");
        ASSERT_TRUE(store.open(file_, log_));
        EXPECT_EQ(store.getInt("coins"), 7);
        EXPECT_FALSE(store.hasKey("name"));
    }
    SettingsStore again;
    ASSERT_TRUE(again.open(file_, log_));
    EXPECT_EQ(again.getInt("coins"), 7);
    EXPECT_FALSE(again.hasKey("name"));
    EXPECT_EQ(again.getFloat("volume"), 0.5f);
}

// Found by fuzzing: the rows read back and the quick check passes, but the key index is out of
// step with them, so every save failed as malformed. The full check finds it at opening.
TEST_F(SettingsStoreRecoveryTest, AKeyIndexOutOfStepWithItsRowsIsDamage) {
    const std::string bytes =
        readBytes(fs::path(LANECHASE_SOURCE_DIR) / "tests/fuzz/corpus/SettingsStoreFuzz/stale-key-index.db");
    ASSERT_FALSE(bytes.empty());
    writeBytes(file_, bytes);
    SettingsStore store;
    ASSERT_TRUE(store.open(file_, log_));
    EXPECT_TRUE(log_.contains("settings store " + file_.string() + " is damaged ("));
    EXPECT_EQ(readBytes(dir_ / "settings.db.damaged-1"), bytes);
    store.setInt("coins", 3);
    EXPECT_TRUE(store.save());
}

} // namespace
} // namespace engine
