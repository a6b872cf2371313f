#pragma once
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace lanechase {

class InGameScriptCS;

// The rules both shop item families (3D-text and widget) share: their configuration checks, the
// texts they show and the purchases paid from the run's coin count. Each check returns the first
// fault's message for the debug log, or null when the item is configured.

// Material, then texture; the check made before every tap of a 3D costume.
const char* costumeLookFault(bool hasMaterial, bool hasTexture);
// The look, then a price of 0 or less.
const char* costumeConfigurationFault(bool hasMaterial, bool hasTexture, int costumeCost);
const char* powerupConfigurationFault(int upgradeCost, int powerupUpgradeLevelMAX);
const char* utilityConfigurationFault(int itemCost);
const char* iapConfigurationFault(float itemCost, int itemReward);

// "$ " and the shortest decimal form that reads back as the same number: 0.99 stays "$ 0.99".
std::string dollarPrice(float itemCost);
// "Level " and the level.
std::string levelText(int level);

// A power-up item upgrades until its level reaches the maximum.
bool canUpgrade(int currentPowerupLevel, int powerupUpgradeLevelMAX);

// The costume prices the game's rider choice knows: the free costume and the two bought ones.
inline constexpr int kFreeCostumeCost = 0;
inline constexpr int kFirstBoughtCostumeCost = 2000;
inline constexpr int kSecondBoughtCostumeCost = 5000;

// Stores what a costume purchase records, by its price, under the keys the rider's character
// choice reads at the next start: "MyPlayer" (3, 1 or 2) and the owned flag "Player1" (2000) or
// "Player2" (5000). Any other price records nothing.
void recordCostumePurchase(engine::SettingsStore& store, int costumeCost);
// Whether the store says the costume was bought in an earlier launch: its owned flag, or for the
// free costume a "MyPlayer" of 3 or the rider `character` equipped.
bool costumeBought(const engine::SettingsStore& store, int costumeCost, std::string_view character);

// Pays the price from the run's coin count when it covers it (an equal balance is enough); whether
// it was paid.
bool payFromCoinCount(InGameScriptCS& run, int price);

} // namespace lanechase
