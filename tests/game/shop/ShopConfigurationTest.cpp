// The configuration checks of the shop items, made once at creation (and, for a costume, on a tap).
#include "engine/app/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/common/GameComponents.h"
#include "game/shop/ShopCostumeScriptCS.h"
#include "game/shop/ShopIAPScriptCS.h"
#include "game/shop/ShopPowerupScriptCS.h"
#include "game/shop/ShopUtilityScriptCS.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The shared tail of the expected messages. It starts with a space because it is appended straight
// after the full stop of the first sentence.
const std::string kCheck = " Check the user documentation.";

// A fresh engine for each case, with the game's components.
struct Bench {
    engine::Engine e;
    // Log lines are captured rather than printed, since exceptions() reads them back. Both
    // component sets are registered before a case creates its objects.
    Bench() {
        e.log().setSink(nullptr);
        e.log().setCapture(true);
        engine::registerEngineComponents(e.registry());
        lanechase::registerGameComponents(e.registry());
    }
    // Returns the captured lines that hold "EXCEPTION: ", each cut to start at that word. Whatever
    // the log puts in front is dropped, so a case can compare the whole message for equality, and
    // lines without the marker are ignored.
    std::vector<std::string> exceptions() {
        std::vector<std::string> found;
        for (const std::string& l : e.log().captured())
            if (l.find("EXCEPTION: ") != std::string::npos) found.push_back(l.substr(l.find("EXCEPTION: ")));
        return found;
    }
    // An item object with its price text.
    engine::GameObject& item(const char* name) {
        engine::GameObject& o = e.scene().createObject(name);
        // The group is created as a child of the item and the text as a child of the group, so
        // that "CostGroup/Text_Currency" can be found from the item.
        engine::GameObject& cost = e.scene().createObject("CostGroup", &o);
        e.scene().createObject("Text_Currency", &cost).addComponent<engine::TextMesh>();
        return o;
    }
};

// One row of a table: a label for the failure trace, a change made to the item before its first
// frame, and the message that must follow.
struct Case {
    const char* what;
    std::function<void(engine::GameObject&)> configure;
    std::string expected; // empty: no message
};

// Demands exactly one message, so an item that reports a second problem after the first one fails
// too. In the empty case front() is evaluated only when the check fails, which means there is an
// element to show.
void expectOnly(const std::vector<std::string>& found, const std::string& expected) {
    if (expected.empty()) {
        EXPECT_TRUE(found.empty()) << found.front();
    } else {
        // Leaves this function when the count differs, so found[0] is read only when it exists.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], expected);
    }
}

TEST(ShopConfiguration, ACostumeReportsTheFirstMissingPieceAtCreation) {
    const std::vector<Case> cases{
        {"complete", [](engine::GameObject&) {}, ""},
        {"no material",
         [](engine::GameObject& o) {
             o.getComponent<lanechase::ShopCostumeScriptCS>()->characterMaterial = nullptr;
         },
         "EXCEPTION: Character material not assigned to costume shop element." + kCheck},
        {"no material nor price",
         [](engine::GameObject& o) {
             // Two faults at once fix the order of the checks: the missing material is reported
             // and the price of 0 is not mentioned.
             auto* c = o.getComponent<lanechase::ShopCostumeScriptCS>();
             c->characterMaterial = nullptr;
             c->costumeCost = 0;
         },
         "EXCEPTION: Character material not assigned to costume shop element." + kCheck},
        {"no texture",
         [](engine::GameObject& o) {
             o.getComponent<lanechase::ShopCostumeScriptCS>()->characterCostume.clear();
         },
         "EXCEPTION: Character texture not assigned to costume shop element." + kCheck},
        {"no price",
         [](engine::GameObject& o) { o.getComponent<lanechase::ShopCostumeScriptCS>()->costumeCost = 0; },
         "EXCEPTION: No cost assigned to the costume shop element." + kCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so messages captured for one case cannot be counted in the
        // next.
        Bench b;
        engine::GameObject& body = b.e.scene().createObject("Body");
        auto* renderer = &body.addComponent<engine::MeshRenderer>();
        engine::GameObject& o = b.item("CostumeItem1");
        auto& costume = o.addComponent<lanechase::ShopCostumeScriptCS>();
        // The costume is made complete first and the case then takes pieces away. All of this
        // happens before the frame below, in which the checks run.
        costume.characterMaterial = renderer;
        costume.characterCostume = "costume";
        costume.costumeCost = 2000;
        costume.players = {&body};
        c.configure(o);
        b.e.frame(0.02f);
        expectOnly(b.exceptions(), c.expected);
        EXPECT_TRUE(costume.enabled()) << "a costume item stays on";
        // The price text is filled in even when a check has failed: the case without a price must
        // show "0", the others "2000".
        EXPECT_EQ(o.findChild("CostGroup/Text_Currency")->getComponent<engine::TextMesh>()->text,
                  std::to_string(costume.costumeCost));
    }
}

TEST(ShopConfiguration, PowerupUtilityAndCoinPackItemsReportAMissingPriceOrLimitAndSwitchOff) {
    using lanechase::ShopIAPScriptCS;
    using lanechase::ShopPowerupScriptCS;
    using lanechase::ShopUtilityScriptCS;
    // These helpers return functions that run later, inside the loop, so they capture the numbers
    // by value. A reference would point at parameters that are gone by then.
    auto powerup = [](int cost, int max) {
        return [=](engine::GameObject& o) {
            auto& c = o.addComponent<ShopPowerupScriptCS>();
            c.upgradeCost = cost;
            c.powerupUpgradeLevelMAX = max;
        };
    };
    auto pack = [](float cost, int reward) {
        return [=](engine::GameObject& o) {
            auto& c = o.addComponent<ShopIAPScriptCS>();
            c.itemCost = cost;
            c.itemReward = reward;
        };
    };
    auto utility = [](int cost) {
        return [=](engine::GameObject& o) { o.addComponent<ShopUtilityScriptCS>().itemCost = cost; };
    };
    // The price is checked before the limit or reward: powerup(-1, 0) and pack(0, 0) lack both,
    // yet only the cost message is expected. The -1 also shows that a negative price counts as
    // missing, not just 0.
    const std::vector<Case> cases{
        {"power-up complete", powerup(500, 5), ""},
        {"power-up without a price", powerup(0, 5),
         "EXCEPTION: No cost assigned to the Power-up shop element." + kCheck},
        {"power-up without price or limit", powerup(-1, 0),
         "EXCEPTION: No cost assigned to the Power-up shop element." + kCheck},
        {"power-up without a limit", powerup(500, 0),
         "EXCEPTION: Power-up upgrade level cannot be zero." + kCheck},
        {"utility complete", utility(300), ""},
        {"utility without a price", utility(0),
         "EXCEPTION: No cost assigned to the Utility shop element." + kCheck},
        {"pack complete", pack(0.99f, 1000), ""},
        {"pack without a price", pack(0, 0), "EXCEPTION: No cost assigned to the IAP shop element." + kCheck},
        {"pack without a reward", pack(1.99f, 0),
         "EXCEPTION: No reward assigned to the IAP shop element." + kCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b;
        engine::GameObject& o = b.item("Item");
        c.configure(o);
        b.e.frame(0.02f);
        expectOnly(b.exceptions(), c.expected);
        // The component under test is the last one added, so back() finds it whatever its type. It
        // must be off in the complete cases as well, not only after a failed check.
        EXPECT_FALSE(o.components().back()->enabled()) << "switched off until its page opens";
    }
}

} // namespace
