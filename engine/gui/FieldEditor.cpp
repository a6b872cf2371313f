/*
 * Draws ImGui rows that edit fields in place through their FieldRef. editField picks a widget by
 * the field's kind; structs and arrays go to members, which opens a tree node and calls editField
 * again for each part, so nesting can go to any depth. Edits are written straight to the field's
 * memory or through its enum setter.
 */
#include "engine/gui/FieldEditor.h"
#include "engine/core/FieldJson.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <string>

namespace engine {

namespace {

constexpr float kNameColumn = 0.4f; // share of the row the field names take

// Draws the label, dimmed for private fields, and leaves the cursor at the value column. The width
// set last applies to the next widget only and stretches it to the right edge, so the value must
// be drawn right after this call.
void name(const FieldRef& field, std::string_view label) {
    const bool dim = field.access == Access::Private;
    if (dim) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextUnformatted(label.data(), label.data() + label.size());
    if (dim) ImGui::PopStyleColor();
    ImGui::SameLine(ImGui::GetWindowContentRegionWidth() * kNameColumn);
    ImGui::SetNextItemWidth(-FLT_MIN);
}

void enumCombo(const FieldRef& field) {
    const int current = field.enumGet(field.ptr);
    // A value that matches no entry shows as its number.
    std::string preview = std::to_string(current);
    for (const auto& e : field.enumEntries)
        if (e.value == current) preview = e.name;
    if (!ImGui::BeginCombo("##v", preview.c_str())) return;
    for (const auto& e : field.enumEntries) {
        const std::string entry(e.name);
        if (ImGui::Selectable(entry.c_str(), e.value == current)) field.enumSet(field.ptr, e.value);
    }
    ImGui::EndCombo();
}

// Structs and arrays: a node that opens into their members.
bool openNode(const std::string& text) {
    // The fixed id keeps a node open when its text changes, as when an array grows from "[2]" to
    // "[3]".
    return ImGui::TreeNodeEx("##node", ImGuiTreeNodeFlags_SpanAvailWidth, "%s", text.c_str());
}

void members(const FieldRef& field, std::string_view label) {
    if (field.kind == FieldKind::Struct) {
        if (!openNode(std::string(label))) return;
        // The list is built anew on each draw, and only while the node is open.
        FieldList list;
        field.structFields(field.ptr, list);
        for (std::size_t i = 0; i < list.fields.size(); ++i) {
            // Widgets here share the ids "##v" and "##node"; the index keeps those of neighbouring
            // members apart.
            ImGui::PushID(static_cast<int>(i));
            editField(list.fields[i], list.fields[i].name);
            ImGui::PopID();
        }
    } else {
        const std::size_t size = field.arraySize(field.ptr);
        if (!openNode(std::string(label) + " [" + std::to_string(size) + "]")) return;
        for (std::size_t i = 0; i < size; ++i) {
            ImGui::PushID(static_cast<int>(i));
            editField(field.arrayElement(field.ptr, i), "[" + std::to_string(i) + "]");
            ImGui::PopID();
        }
    }
    // Reached only when openNode returned true, as ImGui wants a pop for open nodes alone.
    ImGui::TreePop();
}

} // namespace

// Draws one field and all below it. Callers that draw several fields in one window need their own
// PushID around each, as members does.
void editField(const FieldRef& field, std::string_view label) {
    if (field.kind == FieldKind::Struct || field.kind == FieldKind::Array) {
        members(field, label);
        return;
    }
    name(field, label);
    switch (field.kind) {
    case FieldKind::Int:
        ImGui::DragInt("##v", static_cast<int*>(field.ptr));
        break;
    case FieldKind::Float:
        ImGui::DragFloat("##v", static_cast<float*>(field.ptr), 0.05f);
        break;
    case FieldKind::Bool:
        ImGui::Checkbox("##v", static_cast<bool*>(field.ptr));
        break;
    case FieldKind::String:
        ImGui::InputText("##v", static_cast<std::string*>(field.ptr));
        break;
    case FieldKind::Vec2:
        ImGui::DragFloat2("##v", &static_cast<glm::vec2*>(field.ptr)->x, 0.05f);
        break;
    case FieldKind::Vec3:
        ImGui::DragFloat3("##v", &static_cast<glm::vec3*>(field.ptr)->x, 0.05f);
        break;
    case FieldKind::Vec4:
        ImGui::DragFloat4("##v", &static_cast<glm::vec4*>(field.ptr)->x, 0.05f);
        break;
    case FieldKind::Enum:
        enumCombo(field);
        break;
    default: { // references: the scene path of what they point at
        // Shown as JSON text and not editable.
        const std::string shown = fieldToJson(field).dump();
        ImGui::TextUnformatted(shown.c_str());
        break;
    }
    }
}

} // namespace engine
