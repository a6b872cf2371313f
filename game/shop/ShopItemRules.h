#pragma once
#include <string>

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
// Pays the price from the run's coin count when it covers it (an equal balance is enough); whether
// it was paid.
bool payFromCoinCount(InGameScriptCS& run, int price);

} // namespace lanechase
