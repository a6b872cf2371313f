#pragma once
#include "engine/core/Component.h"
#include "game/shop/ShopTapHit.h"

#include <array>
#include <vector>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace lanechase {

class InGameScriptCS;
class MenuScriptCS;
class SoundManagerCS;

// The shop of the 3D-text menus on "MenuGroup/Shop": a home page and four item pages, one in view of
// the HUD camera at a time (lifted to height 0; put away at 1000). Page buttons answer when a tap is
// released, the back key steps back, the open item page's list is dragged up and down at a fifth of
// the finger, and every page header shows the shop balance. Switched off while the shop is closed.
class ShopScriptCS : public engine::Component {
    ENGINE_COMPONENT(ShopScriptCS)
public:
    enum class ShopMenus : int { ShopHome = 0, Costumes = 1, Powerups = 2, Utilities = 3, IAPs = 4 };
    enum class CharacterConstumes : int { Prisoner = 0, Casual = 1 };
    static constexpr int kShopMenuCount = 5;

    void reflect(engine::Fields& f) override;
    void start() override;
    void onGUI(engine::GuiPass pass) override;

    void setShopScriptEnabled(bool status) { setEnabled(status); }
    void ShowMenu(int index);
    void CloseMenu(int index);
    void updateCurrencyOnHeader();
    // After a costume is bought or equipped: back to the main menu.
    void displayEquippedCostume();

    int getCurrentMenu() const { return CurrentMenu; }

private:
    void findCollaborators();
    void findPagesAndButtons();
    void listenerClicks();
    void scrollVertical();
    void handlerAndroidBackButton();
    void handleTapOnPage(engine::GameObject* object);
    void handlerShopMenu(engine::GameObject* object);
    void handlerCostumesShop(engine::GameObject* object);
    void handlerPowerupShop(engine::GameObject* object);
    void handlerUtilitiesShop(engine::GameObject* object);
    void handlerIAPShop(engine::GameObject* object);
    void backToHome(ShopMenus page, const std::vector<engine::GameObject*>& buttons,
                    engine::GameObject* object);
    // Switches the items of an item page on or off; how many there are.
    int switchItems(int index, bool on);
    void movePageTo(int index, float height);
    void setTabHeight(float height);
    const std::vector<engine::GameObject*>* buttonsOf(int index) const;

    ShopTapHit hit;
    engine::Camera* HUDCamera = nullptr;
    MenuScriptCS* hMenuScriptCS = nullptr;
    InGameScriptCS* hInGameScriptCS = nullptr;
    SoundManagerCS* hSoundManagerCS = nullptr;
    int iAndroidBackTapState = 0; // 0 idle, 1 pressed, 2 released and waiting
    int iTapState = 0;            // same three states for the pointer
    engine::GameObject* tTappedButtonTransform = nullptr;
    int CurrentMenu = -1; // ShopMenus value of the open page; -1 none
    std::array<engine::GameObject*, kShopMenuCount> tShopMenuTransforms{};
    std::vector<engine::GameObject*> tShopHomeButtons;
    int iShopHomeButtonCount = 5;
    std::vector<engine::GameObject*> tShopCostumesButtons;
    int iShopCostumesButtonCount = 1;
    std::vector<engine::GameObject*> tShopPowerupsButtons;
    int iShopPowerupsButtonsCount = 1;
    std::vector<engine::GameObject*> tShopUtilitiesButtons;
    int iShopUtilitiesButtonCount = 1;
    std::vector<engine::GameObject*> tShopIAPButtons;
    int iShopIAPButtonsCount = 1;
    float scrollSensitivity = 0.2f; // local units per screen pixel dragged
    int iScrollState = 0;           // 0 not dragging, 1 dragging
    float previousTapLocation = 0;  // screen pixels, measured upward
    float currentTapLocation = 0;
    engine::GameObject* currentTab = nullptr; // item group of the open item page
    float scrollUpperLimit = 0;
    float scrollLowerLimit = 0;
};

} // namespace lanechase

template <> struct engine::EnumNames<lanechase::ShopScriptCS::ShopMenus> {
    static constexpr std::array<engine::EnumEntry, 5> entries{
        {{"ShopHome", 0}, {"Costumes", 1}, {"Powerups", 2}, {"Utilities", 3}, {"IAPs", 4}}};
};
template <> struct engine::EnumNames<lanechase::ShopScriptCS::CharacterConstumes> {
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"Prisoner", 0}, {"Casual", 1}}};
};
