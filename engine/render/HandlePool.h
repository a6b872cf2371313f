#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Slots for GPU resources behind generation-checked handles: a freed slot is reused with a new
// generation, so an old handle to it finds nothing. Id is MeshId, TextureId or TargetId.
template <typename Value, typename Id> class HandlePool {
public:
    Id add(Value value) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& slot = slots_[index];
        slot.value = std::move(value);
        slot.live = true;
        return Id{index, slot.generation};
    }

    Value* get(Id id) { return live(id) ? &slots_[id.index].value : nullptr; }
    const Value* get(Id id) const { return live(id) ? &slots_[id.index].value : nullptr; }

    // Frees the slot and hands its value back for releasing; false when the handle is stale.
    bool remove(Id id, Value& removed) {
        Value* value = get(id);
        if (!value) return false;
        Slot& slot = slots_[id.index];
        removed = std::move(*value);
        slot.value = Value{};
        slot.live = false;
        ++slot.generation;
        if (slot.generation == 0) slot.generation = 1; // 0 means "no resource"
        free_.push_back(id.index);
        return true;
    }

    template <typename Visit> void forEach(Visit&& visit) {
        for (Slot& slot : slots_)
            if (slot.live) visit(slot.value);
    }

private:
    bool live(Id id) const {
        return id.index < slots_.size() && slots_[id.index].live &&
               slots_[id.index].generation == id.generation;
    }

    struct Slot {
        Value value{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

} // namespace engine
