/*
 * Runs a countdown in update and ends the offer once the whole seconds left reach zero. Each tick
 * shows the number worked out on the tick before, then lowers endTimer, truncates it into showtime
 * and tests that. showCanvas is a latch that lets the closing steps run once.
 */
#include "game/runner/LifeGiven.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"
#include "game/interface/MenuScriptCS.h"

#include <cstdio>
#include <string_view>

namespace lanechase {

namespace {
constexpr float kOfferSeconds = 6;
constexpr float kPulseSeconds = 0.7f;
} // namespace

void LifeGiven::reflect(engine::Fields& f) {
    using engine::Access;
    f("timeText", timeText);
    f("giveLifeCanvas", giveLifeCanvas);
    f("endTimer", endTimer);
    f("showtime", showtime);
    f("showCanvas", showCanvas);
    f("hMenuScript", hMenuScript, Access::Private);
    f("videoBtn", videoBtn);
}

// Defined as soon as it joins the scene: the revive panel first shows during play, and waking it
// then must not grow the method table.
void LifeGiven::prepare() {
    defineMethod("SkipButton", [this] { SkipButton(); });
}

void LifeGiven::start() {
    endTimer = kOfferSeconds;
    if (engine::GameObject* menus = scene().find("MenuGroup"))
        hMenuScript = menus->getComponent<MenuScriptCS>();
}

void LifeGiven::onEnable() {
    endTimer = kOfferSeconds;
}

// Disabling the component also deactivates its whole object.
void LifeGiven::onDisable() {
    endTimer = 0;
    gameObject().setActive(false);
}

void LifeGiven::update() {
    if (videoBtn) {
        const glm::vec3 scale = videoBtn->transform().localScale();
        engine::tweens(engine()).tweenScale(*videoBtn, {1, 1, scale.z}, kPulseSeconds,
                                            engine::LoopType::Loop);
    }
    showSecondsLeft();
    endTimer -= engine().time().deltaTime;
    // Truncation ends the offer early: 5.98 gives 5, and 0.99 already gives 0, so it closes about
    // five seconds after the timer was set to 6.
    showtime = static_cast<int>(endTimer);
    closeIfTimeIsUp();
}

void LifeGiven::showSecondsLeft() {
    if (!timeText) return;
    // Rewritten only when the number changes, so the tick builds no strings.
    char digits[16];
    // The longest int, -2147483648, takes 12 bytes with its terminator, so n never exceeds the
    // buffer.
    const int n = std::snprintf(digits, sizeof digits, "%d", showtime);
    const std::string_view shown(digits, static_cast<std::size_t>(n));
    if (timeText->text != shown) timeText->text.assign(shown);
}

void LifeGiven::closeIfTimeIsUp() {
    if (showtime > 0 || !showCanvas) return;
    endTimer = 0;
    showCanvas = false;
    if (giveLifeCanvas) giveLifeCanvas->setActive(false);
    if (hMenuScript) hMenuScript->displayGameOverMenu();
}

// The test reads showtime, not endTimer: with 4 showing, this call returns early and the next
// update truncates the spent timer to 0 and closes the offer.
void LifeGiven::SkipButton() {
    endTimer = 0;
    closeIfTimeIsUp();
}

} // namespace lanechase
