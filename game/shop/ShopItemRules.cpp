/*
 * Holds shop rules as free functions without state of their own: configuration checks, text
 * formatting, and purchase records kept in the settings store or paid from the run. The checks
 * return a message or null and leave logging to the caller. recordCostumePurchase() and
 * costumeBought() must agree on keys and values, since one writes what the other reads.
 */
#include "game/shop/ShopItemRules.h"
#include "engine/store/SettingsStore.h"
#include "game/run/InGameScriptCS.h"

#include <array>
#include <charconv>

namespace lanechase {

const char* costumeLookFault(bool hasMaterial, bool hasTexture) {
    if (!hasMaterial)
        return "EXCEPTION: Character material not assigned to costume shop element. Check the user "
               "documentation.";
    if (!hasTexture)
        return "EXCEPTION: Character texture not assigned to costume shop element. Check the user "
               "documentation.";
    return nullptr;
}

const char* costumeConfigurationFault(bool hasMaterial, bool hasTexture, int costumeCost) {
    if (const char* fault = costumeLookFault(hasMaterial, hasTexture)) return fault;
    if (costumeCost <= 0)
        return "EXCEPTION: No cost assigned to the costume shop element. Check the user documentation.";
    return nullptr;
}

const char* powerupConfigurationFault(int upgradeCost, int powerupUpgradeLevelMAX) {
    if (upgradeCost <= 0)
        return "EXCEPTION: No cost assigned to the Power-up shop element. Check the user documentation.";
    if (powerupUpgradeLevelMAX <= 0)
        return "EXCEPTION: Power-up upgrade level cannot be zero. Check the user documentation.";
    return nullptr;
}

const char* utilityConfigurationFault(int itemCost) {
    if (itemCost <= 0)
        return "EXCEPTION: No cost assigned to the Utility shop element. Check the user documentation.";
    return nullptr;
}

const char* iapConfigurationFault(float itemCost, int itemReward) {
    if (itemCost <= 0)
        return "EXCEPTION: No cost assigned to the IAP shop element. Check the user documentation.";
    if (itemReward <= 0)
        return "EXCEPTION: No reward assigned to the IAP shop element. Check the user documentation.";
    return nullptr;
}

// Cents are not padded: 4.99 gives "$ 4.99", but 0.5 gives "$ 0.5" and 5 gives "$ 5". The 32
// characters hold any float's shortest form.
std::string dollarPrice(float itemCost) {
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), itemCost).ptr;
    return "$ " + std::string(digits.data(), end);
}

std::string levelText(int level) {
    return "Level " + std::to_string(level);
}

// With a maximum of 3, levels 1 and 2 may upgrade and level 3 may not.
bool canUpgrade(int currentPowerupLevel, int powerupUpgradeLevelMAX) {
    return currentPowerupLevel < powerupUpgradeLevelMAX;
}

// Sets the values without taking coins or calling save(), so both are left to the caller.
void recordCostumePurchase(engine::SettingsStore& store, int costumeCost) {
    switch (costumeCost) {
    case kFreeCostumeCost:
        store.setInt("MyPlayer", 3);
        break;
    case kFirstBoughtCostumeCost:
        store.setInt("Player1", 1);
        store.setInt("MyPlayer", 1);
        break;
    case kSecondBoughtCostumeCost:
        store.setInt("Player2", 1);
        store.setInt("MyPlayer", 2);
        break;
    default:
        break;
    }
}

bool costumeBought(const engine::SettingsStore& store, int costumeCost, std::string_view character) {
    switch (costumeCost) {
    case kFreeCostumeCost:
        // The free costume has no owned flag. Buying another costume overwrites "MyPlayer", so the
        // equipped rider's name is accepted as a second sign; an empty name never counts.
        return store.getInt("MyPlayer", 0) == 3 ||
               (!character.empty() && store.getString("EquipedPlayer", "") == character);
    case kFirstBoughtCostumeCost:
        return store.getInt("Player1", 0) == 1;
    case kSecondBoughtCostumeCost:
        return store.getInt("Player2", 0) == 1;
    default:
        return false;
    }
}

// The count is compared before it is changed, so a refusal leaves it untouched. A count of 300 and
// a price of 100 pass -100 to the run.
bool payFromCoinCount(InGameScriptCS& run, int price) {
    if (run.getCurrencyCount() < price) return false;
    run.alterCurrencyCount(-price);
    return true;
}

} // namespace lanechase
