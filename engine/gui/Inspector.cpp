/*
 * Rebuilds the debug window from the live scene on each draw and writes edits straight back
 * through the objects' setters. draw first drops a selection that has left the scene, then shows
 * the timings, the tree and the selected object. The tree comes before the details, so a click in
 * it shows the new object in the same frame.
 */
#include "engine/gui/Inspector.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gui/FieldEditor.h"
#include "engine/gui/LoopTimer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace engine {

namespace {

// Compares addresses and never dereferences object, so it can be asked about an object that no
// longer exists.
bool contains(const GameObject& tree, const GameObject* object) {
    if (&tree == object) return true;
    return std::any_of(tree.children().begin(), tree.children().end(),
                       [&](const auto& child) { return contains(*child, object); });
}

// Readable on phone and desktop screens alike: about sixty lines a screen, within limits.
float inspectorFontScale(float screenHeight, float atlasPixels) {
    // A height of 1080 gives 18-pixel text, a scale of 0.5625 on a 32-pixel atlas; a height of 720
    // would give 12 and is raised to 13.
    return std::clamp(screenHeight / 60.0f, 13.0f, 36.0f) / atlasPixels;
}

} // namespace

GameObject* Inspector::selected() const {
    if (!selected_) return nullptr;
    for (const auto& root : engine_.scene().roots())
        if (contains(*root, selected_)) return selected_;
    return nullptr;
}

void Inspector::draw(const LoopTimer& timer) {
    // Runs while hidden too, so a stale pointer does not linger until a new object happens to take
    // the same address.
    selected_ = selected();
    if (!visible_) return;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Affects ImGui's own text only; the game's widgets pass their size in pixels to drawText.
    ImGui::GetIO().FontGlobalScale = inspectorFontScale(display.y, ImGui::GetFont()->FontSize);
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, 0), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.5f, display.y * 0.6f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // The window's close button clears visible_, the same flag that F1 toggles.
    if (ImGui::Begin("Inspector", &visible_)) {
        drawTimings(timer);
        ImGui::Separator();
        ImGui::BeginChild("tree", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.4f), true);
        for (const auto& root : engine_.scene().roots()) drawNode(*root);
        ImGui::EndChild();
        ImGui::BeginChild("selected");
        if (selected_) drawSelected(*selected_);
        ImGui::EndChild();
    }
    // End is due even when Begin returns false for a collapsed window, unlike TreePop, which is
    // due only for an open node.
    ImGui::End();
}

void Inspector::drawTimings(const LoopTimer& timer) const {
    const Time& time = engine_.time();
    ImGui::Text("frame %.2f ms   physics tick %.2f ms (%d this frame)", timer.lastFrameMs(),
                timer.lastTickMs(), timer.lastFrameTicks());
    ImGui::Text("delta %.1f ms   time scale %.2f   frame %lld",
                static_cast<double>(time.unscaledDeltaTime) * 1000.0, static_cast<double>(time.timeScale),
                static_cast<long long>(time.frameCount));
    ImGui::Text("objects %zu   components %zu", engine_.scene().objectCount(),
                engine_.scene().componentCount());
}

void Inspector::drawNode(GameObject& object) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (&object == selected_) flags |= ImGuiTreeNodeFlags_Selected;
    const bool dim = !object.activeInHierarchy();
    // Popped right after this row, so each child decides its own dimming.
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The object's address is the ID, which keeps siblings of the same name apart.
    const bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.name().c_str());
    if (dim) ImGui::PopStyleColor();
    // A click on the arrow only opens or closes the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
    if (!open) return;
    for (const auto& child : object.children()) drawNode(*child);
    ImGui::TreePop();
}

void Inspector::drawSelected(GameObject& object) {
    ImGui::TextUnformatted(object.path().c_str());
    ImGui::Text("tag %s   layer %d", object.tag().c_str(), object.layer());
    bool active = object.activeSelf();
    if (ImGui::Checkbox("active", &active)) object.setActive(active);

    Transform& t = object.transform();
    // The widgets edit copies, and a setter runs only in a frame where its value changed, so
    // merely showing an object does not write to its transform.
    glm::vec3 position = t.localPosition(), euler = t.localEulerAngles(), scale = t.localScale();
    if (ImGui::DragFloat3("position", &position.x, 0.05f)) t.setLocalPosition(position);
    if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) t.setLocalEulerAngles(euler);
    if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) t.setLocalScale(scale);

    for (const auto& component : object.components()) {
        // Two components of one type would otherwise share their header's ID and open or close
        // together.
        ImGui::PushID(component.get());
        if (ImGui::CollapsingHeader(component->typeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = component->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) component->setEnabled(enabled);
            // The list is shared between components, so without the clear the previous one's
            // fields would show up here as well.
            fields_.fields.clear();
            component->reflect(fields_);
            for (std::size_t i = 0; i < fields_.fields.size(); ++i) {
                ImGui::PushID(static_cast<int>(i));
                editField(fields_.fields[i], fields_.fields[i].name);
                ImGui::PopID();
            }
        }
        ImGui::PopID();
    }
}

} // namespace engine
