#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <vector>

#include "core/Object.h"

namespace eng {

/// The subscriber list behind Event and other multicast hooks, for handlers of one signature. Subscribing and
/// unsubscribing swap in a new immutable list, so a pass over the handlers always walks one consistent list: a
/// handler that subscribes or unsubscribes during a pass changes the next pass, not this one. A mutex guards only
/// the swap and the taking of a snapshot, never a handler's call, so handlers may change the list freely.
template <class Signature>
class HandlerList;

template <class R, class... Args>
class HandlerList<R(Args...)> {
public:
    /// The callable form every handler is stored as.
    using Handler = std::function<R(Args...)>;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    /// Subscribes a member function of `target`; an equal binding unsubscribes it later. When the target is an
    /// engine object, a handler whose object has been destroyed is skipped instead of called.
    template <class C, class M>
    void SubscribeMember(C* target, M method) {
        Add(MakeBinding(target, method));
    }
    /// Removes the first handler bound to the same (object, member function); nothing happens when there is none.
    template <class C, class M>
    void UnsubscribeMember(C* target, M method) {
        Remove(MakeBinding(target, method));
    }
    /// Subscribes a free handler; the returned token unsubscribes it.
    uint64_t Subscribe(Handler handler) {
        Binding binding;
        binding.token = NextToken();
        binding.call = std::move(handler);
        const uint64_t token = binding.token;
        Add(std::move(binding));
        return token;
    }
    /// Removes the free handler with this token.
    void Unsubscribe(uint64_t token) {
        Binding key;
        key.token = token;
        Remove(key);
    }

    /// Calls `visit(handler)` for every handler whose object (if it has one) is alive, in subscription order, over
    /// the list as it was when the pass began.
    template <class Visit>
    void ForEachLive(Visit&& visit) const {
        const std::shared_ptr<const List> list = Snapshot();
        if (!list) return;
        for (const Binding& binding : *list) {
            if (binding.hasGuard && !detail::ObjectTable::IsLive(binding.guardSlot, binding.guardGeneration)) continue;
            visit(binding.call);
        }
    }

    /// Number of subscribed handlers.
    size_t Count() const {
        const std::shared_ptr<const List> list = Snapshot();
        return list ? list->size() : 0;
    }
    /// Removes every handler.
    void Clear() {
        std::lock_guard lock(_mutex);
        _list.reset();
    }

private:
    struct Binding {
        Handler call;
        const void* target = nullptr;
        std::type_index targetType = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        uint64_t token = 0;
        bool hasGuard = false;
        uint32_t guardSlot = 0;
        uint32_t guardGeneration = 0;

        bool SameAs(const Binding& other) const {
            if (token != 0 || other.token != 0) return token == other.token;
            return target == other.target && targetType == other.targetType && method == other.method;
        }
    };
    using List = std::vector<Binding>;

    template <class C, class M>
    static Binding MakeBinding(C* target, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer larger than expected");
        Binding binding;
        binding.target = target;
        binding.targetType = typeid(C);
        std::memcpy(binding.method.data(), &method, sizeof(M));
        binding.call = [target, method](Args... args) -> R { return (target->*method)(args...); };
        if constexpr (std::is_base_of_v<Object, C>) {
            if (target) {
                binding.hasGuard = true;
                binding.guardSlot = target->SlotIndex();
                binding.guardGeneration = target->SlotGeneration();
            }
        }
        return binding;
    }

    // Tokens are unique across every list, so a token given to the wrong list removes nothing.
    static uint64_t NextToken() {
        static uint64_t next = 0;
        return ++next;
    }

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(_mutex);
        return _list;
    }

    void Add(Binding binding) {
        std::lock_guard lock(_mutex);
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        next->push_back(std::move(binding));
        _list = std::move(next);
    }

    void Remove(const Binding& key) {
        std::lock_guard lock(_mutex);
        if (!_list) return;
        auto it = _list->begin();
        while (it != _list->end() && !it->SameAs(key))
            ++it;
        if (it == _list->end()) return;
        auto next = std::make_shared<List>(*_list);
        next->erase(next->begin() + (it - _list->begin()));
        if (next->empty())
            _list.reset();
        else
            _list = std::move(next);
    }

    mutable std::mutex _mutex;
    std::shared_ptr<const List> _list;
};

} // namespace eng
