#include "core/Object.h"

#include <vector>

#include "core/Component.h"
#include "core/Log.h"

namespace eng {
namespace detail {
namespace {
// The table outlives every object, including assets and caches held in other statics, which may be destroyed
// after this file's statics at exit; so it is never freed.
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}
} // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    // Slot 0 is never handed out, so a zeroed handle is always empty.
    static auto* slots = new std::vector<Slot>(1, Slot{nullptr, 0});
    return *slots;
}

uint32_t ObjectTable::Register(Object* object, uint32_t& generation) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back(Slot{});
    }
    slots[index].object = object;
    generation = slots[index].generation;
    return index;
}

void ObjectTable::Unregister(uint32_t index) {
    auto& slots = Slots();
    if (index == 0 || index >= slots.size()) return;
    slots[index].object = nullptr;
    // A new generation makes every handle to the old object stale; skip 0 so it never matches an empty handle.
    if (++slots[index].generation == 0) slots[index].generation = 1;
    FreeSlots().push_back(index);
}

size_t ObjectTable::LiveCount() {
    size_t count = 0;
    for (const auto& slot : Slots())
        if (slot.object) ++count;
    return count;
}

void ThrowStale(const std::type_info& type) {
    throw StaleReferenceError(Format("dereferenced an empty or destroyed handle of type {0}", ComponentTypeName(type)));
}

} // namespace detail

Object::Object() {
    _slot = detail::ObjectTable::Register(this, _generation);
}

Object::~Object() {
    detail::ObjectTable::Unregister(_slot);
}

} // namespace eng
