/*
 * Drives the shop's pages: home, costumes, power-ups, utilities and coins. onGUI() turns taps and
 * the Escape key into a button object, handleTapOnPage() sends it to the handler of the open page,
 * and the handlers switch pages with CloseMenu() and ShowMenu(). CurrentMenu holds the open page,
 * or -1 after a close, and currentTab the item list that may scroll. Closing must come before
 * showing, because CloseMenu() clears both. Items call back through updateCurrencyOnHeader() and
 * displayEquippedCostume().
 */
#include "game/shop/ShopScriptCS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/store/SettingsStore.h"
#include "game/audio/SoundManagerCS.h"
#include "game/interface/MenuScriptCS.h"
#include "game/run/InGameScriptCS.h"
#include "game/shop/ShopCostumeScriptCS.h"
#include "game/shop/ShopIAPScriptCS.h"
#include "game/shop/ShopItemLookup.h"
#include "game/shop/ShopPowerupScriptCS.h"
#include "game/shop/ShopUtilityScriptCS.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>

namespace lanechase {

namespace {

constexpr float kShownHeight = 0;
// A closed page is not deactivated; it is moved up to this world height and brought back to
// kShownHeight when shown.
constexpr float kHiddenHeight = 1000;
constexpr float kItemSpacing = 15; // local units the list may travel per item

// The pages by ShopMenus value: the object below the shop, its item group and the item mark.
struct PageLayout {
    std::string_view page;
    std::string_view itemGroup;
    std::string_view itemMark;
};
// Pages are looked up here by index, so a row moved without its ShopMenus value would open the
// wrong page.
constexpr std::array<PageLayout, ShopScriptCS::kShopMenuCount> kPages{{
    {"ShopHome", "", ""},
    {"CostumesShop", "CostumeItemGroup", "CostumeItem"},
    {"PowerupsShop", "PowerupsItemGroup", "PowerupItem"},
    {"UtilitiesShop", "UtilitiesItemGroup", "UtilityItem"},
    {"MoreCoinsShop", "IAPItemGroup", "IAPItem"},
}};

// Position matters: entry 0 leaves the shop, and the position of each other entry is passed to
// ShowMenu() as a page index. Costumes, for example, sits at 1 in both this list and kPages.
constexpr std::array<std::string_view, 5> kHomeButtons{"Buttons/Button_Back", "Buttons/Button_Costumes",
                                                       "Buttons/Button_Powerups", "Buttons/Button_Utilities",
                                                       "Buttons/Button_MoreCoins"};

constexpr int id(ShopScriptCS::ShopMenus m) {
    return static_cast<int>(m);
}

// Turns away the -1 that CloseMenu() leaves in CurrentMenu, which would otherwise index outside
// the page arrays.
bool isPage(int index) {
    return index >= 0 && index < ShopScriptCS::kShopMenuCount;
}

bool isItemPage(int index) {
    return index >= id(ShopScriptCS::ShopMenus::Costumes) && index < ShopScriptCS::kShopMenuCount;
}

// The list takes its size from the count, not from the paths. A count of 3 with one path gives
// that button and two nulls, a count below the number of paths drops the last ones, and a negative
// count gives an empty list.
void fillButtons(std::vector<engine::GameObject*>& buttons, int count, engine::GameObject* page,
                 std::span<const std::string_view> paths) {
    buttons.assign(static_cast<std::size_t>(std::max(count, 0)), nullptr);
    for (std::size_t b = 0; b < buttons.size() && b < paths.size(); ++b)
        buttons[b] = page ? page->findChild(paths[b]) : nullptr;
}

} // namespace

void ShopScriptCS::reflect(engine::Fields& f) {
    using engine::Access;
    f("hit", hit, Access::Private);
    f("HUDCamera", HUDCamera, Access::Private);
    f("hMenuScriptCS", hMenuScriptCS, Access::Private);
    f("hInGameScriptCS", hInGameScriptCS, Access::Private);
    f("hSoundManagerCS", hSoundManagerCS, Access::Private);
    f("iAndroidBackTapState", iAndroidBackTapState, Access::Private);
    f("iTapState", iTapState, Access::Private);
    f("tTappedButtonTransform", tTappedButtonTransform, Access::Private);
    f("CurrentMenu", CurrentMenu, Access::Private);
    f("tShopMenuTransforms", tShopMenuTransforms, Access::Private);
    f("tShopHomeButtons", tShopHomeButtons, Access::Private);
    f("iShopHomeButtonCount", iShopHomeButtonCount, Access::Private);
    f("tShopCostumesButtons", tShopCostumesButtons, Access::Private);
    f("iShopCostumesButtonCount", iShopCostumesButtonCount, Access::Private);
    f("tShopPowerupsButtons", tShopPowerupsButtons, Access::Private);
    f("iShopPowerupsButtonsCount", iShopPowerupsButtonsCount, Access::Private);
    f("tShopUtilitiesButtons", tShopUtilitiesButtons, Access::Private);
    f("iShopUtilitiesButtonCount", iShopUtilitiesButtonCount, Access::Private);
    f("tShopIAPButtons", tShopIAPButtons, Access::Private);
    f("iShopIAPButtonsCount", iShopIAPButtonsCount, Access::Private);
    f("scrollSensitivity", scrollSensitivity, Access::Private);
    f("iScrollState", iScrollState, Access::Private);
    f("previousTapLocation", previousTapLocation, Access::Private);
    f("currentTapLocation", currentTapLocation, Access::Private);
    f("currentTab", currentTab, Access::Private);
    f("scrollUpperLimit", scrollUpperLimit, Access::Private);
    f("scrollLowerLimit", scrollLowerLimit, Access::Private);
}

void ShopScriptCS::start() {
    findCollaborators();
    findPagesAndButtons();
    iScrollState = 0;
    // Off until something enables the shop; the lookups above are done by then.
    setEnabled(false);
}

void ShopScriptCS::findCollaborators() {
    engine::Scene& s = scene();
    HUDCamera = shopComponentAt<engine::Camera>(s, "HUDMainGroup/HUDCamera");
    hMenuScriptCS = shopComponentAt<MenuScriptCS>(s, "MenuGroup");
    hInGameScriptCS = shopComponentAt<InGameScriptCS>(s, "Player");
    hSoundManagerCS = shopComponentAt<SoundManagerCS>(s, "SoundManager");
}

// Pages are resolved first because the buttons are searched for below them. A page that is not
// found leaves its buttons null.
void ShopScriptCS::findPagesAndButtons() {
    for (std::size_t p = 0; p < kPages.size(); ++p)
        tShopMenuTransforms[p] = gameObject().findChild(kPages[p].page);
    constexpr std::array<std::string_view, 1> back{"Button_Back"};
    auto page = [this](ShopMenus m) { return tShopMenuTransforms[static_cast<std::size_t>(m)]; };
    fillButtons(tShopHomeButtons, iShopHomeButtonCount, page(ShopMenus::ShopHome), kHomeButtons);
    fillButtons(tShopCostumesButtons, iShopCostumesButtonCount, page(ShopMenus::Costumes), back);
    fillButtons(tShopPowerupsButtons, iShopPowerupsButtonsCount, page(ShopMenus::Powerups), back);
    fillButtons(tShopUtilitiesButtons, iShopUtilitiesButtonCount, page(ShopMenus::Utilities), back);
    fillButtons(tShopIAPButtons, iShopIAPButtonsCount, page(ShopMenus::IAPs), back);
}

void ShopScriptCS::onGUI(engine::GuiPass) {
    listenerClicks();
    // Tested after the clicks, since a tap may have just closed the page and cleared currentTab,
    // which scrollVertical() uses without a check.
    if (currentTab) scrollVertical();
    // The desktop's Escape key is the back key, so it answers on every platform as the menus do.
    handlerAndroidBackButton();
}

// A tap passes through three states: a press moves 0 to 1, a release moves 1 to 2, and the next
// pass returns to 0 and casts the ray. Each pass takes one step at most, so the action comes one
// pass after the release is seen.
void ShopScriptCS::listenerClicks() {
    const engine::Input& input = engine().input();
    if (input.pointerPressed() && iTapState == 0) {
        iTapState = 1;
    } else if (iTapState == 2) {
        iTapState = 0;
        if (engine::GameObject* object = castTapRay(engine(), HUDCamera, hit)) {
            tTappedButtonTransform = object;
            handleTapOnPage(object);
        }
    } else if (iTapState == 1 && input.pointerReleased()) {
        iTapState = 2;
    }
}

// Uses the same three steps as listenerClicks(), then acts as a tap on the open page's first
// button, which is its back button. The back button therefore has to stay first in every list.
void ShopScriptCS::handlerAndroidBackButton() {
    const engine::Input& input = engine().input();
    if (input.getKeyDown(engine::Key::Escape) && iAndroidBackTapState == 0) {
        iAndroidBackTapState = 1;
    } else if (iAndroidBackTapState == 2) {
        iAndroidBackTapState = 0;
        const std::vector<engine::GameObject*>* buttons = buttonsOf(CurrentMenu);
        // With no page open, buttonsOf(-1) returns null and the key does nothing.
        if (buttons && !buttons->empty()) handleTapOnPage(buttons->front());
    } else if (iAndroidBackTapState == 1 && input.getKeyUp(engine::Key::Escape)) {
        iAndroidBackTapState = 2;
    }
}

void ShopScriptCS::handleTapOnPage(engine::GameObject* object) {
    switch (static_cast<ShopMenus>(CurrentMenu)) {
    case ShopMenus::ShopHome:
        handlerShopMenu(object);
        break;
    case ShopMenus::Costumes:
        handlerCostumesShop(object);
        break;
    case ShopMenus::Powerups:
        handlerPowerupShop(object);
        break;
    case ShopMenus::Utilities:
        handlerUtilitiesShop(object);
        break;
    case ShopMenus::IAPs:
        handlerIAPShop(object);
        break;
    default:
        break;
    }
}

void ShopScriptCS::handlerShopMenu(engine::GameObject* object) {
    // Needed because button slots can be null: a null object would match an unfilled slot and be
    // taken for that button.
    if (!object) return;
    const auto found = std::find(tShopHomeButtons.begin(), tShopHomeButtons.end(), object);
    if (found == tShopHomeButtons.end()) return;
    const int button = static_cast<int>(found - tShopHomeButtons.begin());
    const int home = id(ShopMenus::ShopHome);
    // Leaving the shop turns the menu script on before asking it to show the main menu, and clears
    // the shop's own page in between.
    if (button == 0) {
        if (hMenuScriptCS) hMenuScriptCS->setMenuScriptStatus(true);
        setEnabled(false);
        CloseMenu(home);
        if (hMenuScriptCS) hMenuScriptCS->ShowMenu(static_cast<int>(MenuScriptCS::MenuIDs::MainMenu));
    } else if (isItemPage(button)) {
        CloseMenu(home);
        ShowMenu(button);
    }
}

// Shared by the four item pages, which react only to their first button. The page is closed before
// home is shown; the other way round, CloseMenu() would reset CurrentMenu to -1 and home would
// stop answering taps.
void ShopScriptCS::backToHome(ShopMenus page, const std::vector<engine::GameObject*>& buttons,
                              engine::GameObject* object) {
    if (!object || buttons.empty() || buttons.front() != object) return;
    CloseMenu(id(page));
    ShowMenu(id(ShopMenus::ShopHome));
}

void ShopScriptCS::handlerCostumesShop(engine::GameObject* object) {
    backToHome(ShopMenus::Costumes, tShopCostumesButtons, object);
}

void ShopScriptCS::handlerPowerupShop(engine::GameObject* object) {
    backToHome(ShopMenus::Powerups, tShopPowerupsButtons, object);
}

void ShopScriptCS::handlerUtilitiesShop(engine::GameObject* object) {
    backToHome(ShopMenus::Utilities, tShopUtilitiesButtons, object);
}

void ShopScriptCS::handlerIAPShop(engine::GameObject* object) {
    backToHome(ShopMenus::IAPs, tShopIAPButtons, object);
}

// Returns a pointer to the member list, not a copy, or null for an index without a page.
const std::vector<engine::GameObject*>* ShopScriptCS::buttonsOf(int index) const {
    switch (static_cast<ShopMenus>(index)) {
    case ShopMenus::ShopHome:
        return &tShopHomeButtons;
    case ShopMenus::Costumes:
        return &tShopCostumesButtons;
    case ShopMenus::Powerups:
        return &tShopPowerupsButtons;
    case ShopMenus::Utilities:
        return &tShopUtilitiesButtons;
    case ShopMenus::IAPs:
        return &tShopIAPButtons;
    default:
        return nullptr;
    }
}

// Opens a page without closing the one before it, so callers close that first. An index outside
// the pages changes nothing.
void ShopScriptCS::ShowMenu(int index) {
    if (!isPage(index)) return;
    // Set before updateCurrencyOnHeader(), which uses it to find the header to write.
    CurrentMenu = index;
    if (hSoundManagerCS) hSoundManagerCS->playSound(SoundManagerCS::MenuSounds::ButtonTap);
    updateCurrencyOnHeader();
    if (isItemPage(index)) {
        engine::GameObject* page = tShopMenuTransforms[static_cast<std::size_t>(index)];
        // The home page skips this block, so currentTab stays null from the preceding close and
        // home does not scroll.
        currentTab = page ? page->findChild(kPages[static_cast<std::size_t>(index)].itemGroup) : nullptr;
        const int count = switchItems(index, true);
        // Each opening starts the list at height 0, whatever position it was left in.
        setTabHeight(0);
        // Three matching items allow a height of up to 45.
        scrollUpperLimit = static_cast<float>(count) * kItemSpacing;
    }
    movePageTo(index, kShownHeight);
}

// Clears the open-page state whichever valid page is named, even one that was not open. Items are
// switched off before the page moves away.
void ShopScriptCS::CloseMenu(int index) {
    if (!isPage(index)) return;
    if (isItemPage(index)) switchItems(index, false);
    movePageTo(index, kHiddenHeight);
    currentTab = nullptr;
    CurrentMenu = -1;
}

// Switches the items of one page on or off and returns how many it matched, which ShowMenu() uses
// for the scroll limit. A missing page or group counts as 0.
int ShopScriptCS::switchItems(int index, bool on) {
    const PageLayout& layout = kPages[static_cast<std::size_t>(index)];
    engine::GameObject* page = tShopMenuTransforms[static_cast<std::size_t>(index)];
    engine::GameObject* group = page ? page->findChild(layout.itemGroup) : nullptr;
    if (!group) return 0;
    int count = 0;
    for (const auto& item : group->children()) {
        // The name only has to contain the mark, so numbered copies match too, while other
        // children of the group are neither switched nor counted.
        if (item->name().find(layout.itemMark) == std::string::npos) continue;
        ++count;
        // Costumes go through their own method because they stay enabled when the page closes; the
        // other kinds are switched directly.
        if (auto* c = item->getComponent<ShopCostumeScriptCS>()) c->setShopCostumeScriptEnabled(on);
        if (auto* c = item->getComponent<ShopPowerupScriptCS>()) c->setEnabled(on);
        if (auto* c = item->getComponent<ShopUtilityScriptCS>()) c->setEnabled(on);
        if (auto* c = item->getComponent<ShopIAPScriptCS>()) c->setEnabled(on);
    }
    return count;
}

// Works on the world position and keeps x and z, while setTabHeight() moves the list relative to
// its parent.
void ShopScriptCS::movePageTo(int index, float height) {
    engine::GameObject* page = tShopMenuTransforms[static_cast<std::size_t>(index)];
    if (!page) return;
    glm::vec3 p = page->transform().position();
    p.y = height;
    page->transform().setPosition(p);
}

void ShopScriptCS::setTabHeight(float height) {
    if (!currentTab) return;
    glm::vec3 p = currentTab->transform().localPosition();
    p.y = height;
    currentTab->transform().setLocalPosition(p);
}

// Writes the stored balance to the open page's header. With no page open, or no text on the page,
// it does nothing.
void ShopScriptCS::updateCurrencyOnHeader() {
    if (!isPage(CurrentMenu)) return;
    engine::GameObject* page = tShopMenuTransforms[static_cast<std::size_t>(CurrentMenu)];
    engine::GameObject* header = page ? page->findChild("CurrencyGroup/Text_Currency") : nullptr;
    auto* text = header ? header->getComponent<engine::TextMesh>() : nullptr;
    if (text) text->text = std::to_string(engine().store().getInt("shopCoins", 0));
}

void ShopScriptCS::scrollVertical() {
    const engine::Input& input = engine().input();
    const float height = input.pointerPosition().y;
    if (iScrollState == 0) {
        if (input.pointerPressed()) {
            // Both heights start at the press point, so the list does not jump when a drag begins.
            previousTapLocation = height;
            currentTapLocation = height;
            iScrollState = 1;
        }
        return;
    }
    // The pass that sees the release still goes on below, so the last stretch of the drag counts.
    if (input.pointerReleased()) iScrollState = 0;
    previousTapLocation = currentTapLocation;
    currentTapLocation = height;
    const float delta = previousTapLocation - currentTapLocation;
    // Moves of one unit or less are ignored and not saved up, because both heights have already
    // been advanced.
    if (std::abs(delta) <= 1) return;
    const float amount = std::abs(delta) * scrollSensitivity;
    const float local = currentTab->transform().localPosition().y;
    // The list follows the pointer: going from 300 to 310 makes delta -10 and raises the list by
    // 10 times the sensitivity.
    const float moved = delta < 0 ? local + amount : local - amount;
    // std::clamp needs its lower bound not to exceed the upper one, and a page without items has
    // an upper limit of 0; the std::max keeps the bounds in order.
    setTabHeight(std::clamp(moved, scrollLowerLimit, std::max(scrollLowerLimit, scrollUpperLimit)));
}

// Called by a costume item after a purchase or an equip to leave the whole shop. Closing the
// costumes page also runs its items' switch-off, and the main menu is shown last, once the shop's
// pages are out of the way.
void ShopScriptCS::displayEquippedCostume() {
    CloseMenu(id(ShopMenus::Costumes));
    if (hMenuScriptCS) hMenuScriptCS->setMenuScriptStatus(true);
    setEnabled(false);
    CloseMenu(id(ShopMenus::ShopHome));
    if (hMenuScriptCS) hMenuScriptCS->ShowMenu(static_cast<int>(MenuScriptCS::MenuIDs::MainMenu));
}

} // namespace lanechase
