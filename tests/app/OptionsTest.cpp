/*
 * Checks how command line arguments become an options structure or an error text. The helper parse
 * builds an argument array and hands it to parseOptions; an empty error means that the options may
 * be used. One test reads a long valid line field by field, and the other feeds lines that must
 * each be refused.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

using lanechase::parseOptions;

namespace {

lanechase::ParseResult parse(std::vector<const char*> args) {
    // The first entry of an argument array is the program's name, so it is put in front and the
    // cases list only the real arguments.
    args.insert(args.begin(), "lanechase");
    return parseOptions(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, ReadsTheWholeCommandLine) {
    auto r = parse({"--variant",
                    "widget",
                    "--headless",
                    "--frames",
                    "120",
                    "--frame-dt",
                    "0.02",
                    "--seed",
                    "7",
                    "--watch",
                    "Player:transform.position",
                    "--watch",
                    "pref:coins",
                    "--watch-every",
                    "5",
                    "--pref",
                    "shopCoins=6000",
                    "--pref",
                    "EquipedPlayer=s:Player 1",
                    "--ads",
                    "skip",
                    "--size",
                    "540x960",
                    "--launch",
                    "--autoplay",
                    "--data-dir",
                    "/tmp/x"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.variant, "widget");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_FLOAT_EQ(o.frameDt, 0.02f);
    EXPECT_EQ(o.seed, 7u);
    // A repeated option adds to the list and keeps the order given, as the prefs below do too.
    EXPECT_EQ(o.watches, (std::vector<std::string>{"Player:transform.position", "pref:coins"}));
    EXPECT_EQ(o.watchEvery, 5);
    ASSERT_EQ(o.prefs.size(), 2u);
    EXPECT_EQ(o.prefs[0].key, "shopCoins");
    EXPECT_EQ(o.prefs[0].intValue, 6000);
    // The prefix s: marks text and is not part of the value; spaces after it are kept.
    EXPECT_TRUE(o.prefs[1].isString);
    EXPECT_EQ(o.prefs[1].text, "Player 1");
    EXPECT_EQ(o.ads, "skip");
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_TRUE(o.launch && o.autoplay);
    EXPECT_EQ(o.dataDir, "/tmp/x");
}

TEST(OptionsTest, UsageErrorsSayWhatIsWrong) {
    // The cases cover missing values, numbers out of range or malformed, unknown names and options
    // that exclude each other. For example, "coins=lots" fails because text needs the s: prefix,
    // while "0x10" has no usable width.
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--variant", "2d"},
        {"--size", "540"},
        {"--size", "0x10"},
        {"--pref", "coins"},
        {"--pref", "coins=lots"},
        {"--ads", "maybe"},
        {"--screenshot", "12"},
        {"--frame-dt", "0"},
        {"--bogus"},
        {"--seed", "-1"},
        {"--watch-every", "0"},
        {"--headless", "--offscreen"},
        {"--headless", "--screenshot", "1:a.png"},
    };
    for (const auto& b : bad) {
        auto r = parse(b);
        // Only the presence of a message is checked, so its wording may change freely.
        EXPECT_FALSE(r.error.empty()) << b[0];
    }
}

} // namespace
