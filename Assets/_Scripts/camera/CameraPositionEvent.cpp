/*
 * Keeps the chain of position handlers in a list that is replaced, not edited. Add and Remove copy
 * the current list, change the copy and swap it in by compare-exchange, while Apply and Count work
 * on the list they loaded. A handler that subscribes or unsubscribes during a run therefore leaves
 * that run's loop intact.
 */
#include "camera/CameraPositionEvent.h"

namespace Kestrum::_CameraSystem {

namespace {
uint64_t NextToken() {
    // The first token is 1, because SameAs takes 0 to mean a member binding, compared by target,
    // type and method.
    static uint64_t next = 0;
    return ++next;
}
} // namespace

bool CameraPositionEvent::Binding::SameAs(const Binding& other) const {
    if (token != 0 || other.token != 0) return token == other.token;
    return target == other.target && targetType == other.targetType && method == other.method;
}

uint64_t CameraPositionEvent::Subscribe(Handler handler) {
    Binding binding;
    binding.token = NextToken();
    binding.call = std::move(handler);
    uint64_t token = binding.token;
    Add(std::move(binding));
    return token;
}

void CameraPositionEvent::Unsubscribe(uint64_t token) {
    Binding key;
    key.token = token;
    Remove(key);
}

eng::Vector3 CameraPositionEvent::Apply(eng::Vector3 desiredPosition) const {
    auto list = _list.load();
    if (!list) return desiredPosition;
    for (const Binding& binding : *list) {
        // A handler whose guard object is gone is passed over here but stays in the list, so Count
        // still includes it.
        if (binding.hasGuard && !eng::detail::ObjectTable::IsLive(binding.guardSlot, binding.guardGeneration)) continue;
        desiredPosition = binding.call(desiredPosition);
    }
    return desiredPosition;
}

size_t CameraPositionEvent::Count() const {
    auto list = _list.load();
    return list ? list->size() : 0;
}

void CameraPositionEvent::Add(Binding binding) {
    auto current = _list.load();
    for (;;) {
        auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        next->push_back(binding);
        std::shared_ptr<const List> replacement = std::move(next);
        // A failed swap loads the present list into `current`, so the next pass starts from it and
        // keeps the other change. That is why `binding` is copied above and not moved.
        if (_list.compare_exchange_weak(current, replacement)) return;
    }
}

void CameraPositionEvent::Remove(const Binding& key) {
    auto current = _list.load();
    for (;;) {
        if (!current) return;
        auto next = std::make_shared<List>(*current);
        auto it = next->begin();
        while (it != next->end() && !it->SameAs(key))
            ++it;
        if (it == next->end()) return;
        next->erase(it);
        std::shared_ptr<const List> replacement;
        // Removing the last handler stores null, which Apply and Count read as no handlers.
        if (!next->empty()) replacement = std::move(next);
        if (_list.compare_exchange_weak(current, replacement)) return;
    }
}

} // namespace Kestrum::_CameraSystem
