/*
 * Checks how TextResources turns a name into text: it reads the file of that name with .txt added,
 * unless a text has been put under the name, which wins until it is removed. The fixture points it
 * at a temporary folder, while the last test uses a plain Engine and the texts in the source tree.
 */
#include "engine/core/TextResources.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TextResourcesTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("lanechase-texts-" + std::to_string(::getpid()));
    engine::TextResources texts;

    void SetUp() override {
        fs::create_directories(dir);
        texts.setFolder(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& file, const std::string& bytes) {
        // Binary mode keeps the stream from translating line ends, which the byte-for-byte
        // comparison needs.
        std::ofstream(dir / file, std::ios::binary) << bytes;
    }
};

TEST_F(TextResourcesTest, AResourceIsItsFileReadByteForByte) {
    static constexpr char kBytes[] = "first\r\nsecond\n\xc3\xa9t\xc3\xa9\0tail";
    // The literal contains a zero byte, so the length is passed explicitly, less the closing zero.
    // Without it the string would end before "tail".
    const std::string bytes(kBytes, sizeof(kBytes) - 1);
    write("List.txt", bytes);
    EXPECT_EQ(texts.load("List"), bytes);
}

TEST_F(TextResourcesTest, AMissingResourceIsNothingAndAnEmptyOneIsEmpty) {
    write("Empty.txt", "");
    // The result is an optional, and one without a value would not equal an empty string, so this
    // tells empty from missing.
    EXPECT_EQ(texts.load("Empty"), std::string());
    EXPECT_FALSE(texts.load("Absent").has_value());
    EXPECT_FALSE(texts.load("Empty.txt").has_value()) << "names carry no extension";
}

TEST_F(TextResourcesTest, NamesNeverReachOutsideTheFolder) {
    fs::create_directories(dir / "inner");
    std::ofstream(dir / "inner" / "Deep.txt") << "deep";
    // This file exists one level above the folder set below, so no result for "../Top" means the
    // name was refused, not that the file was missing.
    write("Top.txt", "top");
    texts.setFolder(dir / "inner");
    for (const char* name : {"../Top", "..", "", "/etc/hostname", "sub\\Deep"})
        EXPECT_FALSE(texts.load(name).has_value()) << name;
    EXPECT_EQ(texts.load("Deep"), "deep");
}

TEST_F(TextResourcesTest, TextPutByNameTakesThePlaceOfTheFileUntilRemoved) {
    write("List.txt", "from file");
    texts.put("List", "given");
    EXPECT_EQ(texts.load("List"), "given");
    texts.put("Other", "");
    EXPECT_EQ(texts.load("Other"), std::string());
    texts.remove("List");
    EXPECT_EQ(texts.load("List"), "from file");
}

TEST(TextResourcesEngineTest, ABareEngineReadsTheTextsThatShipWithTheGame) {
    engine::Engine e;
    const fs::path shipped = fs::path(LANECHASE_SOURCE_DIR) / "content" / "text";
    EXPECT_EQ(e.texts().folder(), shipped);
    std::ifstream in(shipped / "MissionsList.txt", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened would also read as empty, so the test stops here before
    // comparing.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(e.texts().load("MissionsList"), file);
}

} // namespace
