#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "core/Object.h"

namespace eng {

/// A multicast list of handlers. Subscribing and unsubscribing swap in a new immutable list with a
/// compare-and-swap loop, so a raise always walks one consistent list: a handler that subscribes or unsubscribes
/// during a raise changes the next raise, not this one.
template <class... Args>
class Event {
public:
    /// The callable form every handler is stored as.
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Subscribes a member function of `target`; an equal binding unsubscribes it later. When the target is an
    /// engine object, a handler whose object has been destroyed is skipped instead of called.
    template <class C>
    void Subscribe(C* target, void (C::*method)(Args...)) {
        Add(MakeBinding(target, method));
    }
    template <class C>
    void Subscribe(C* target, void (C::*method)(Args...) const) {
        Add(MakeBinding(target, method));
    }
    /// Removes the first handler bound to the same (object, member function); nothing happens when there is none.
    template <class C>
    void Unsubscribe(C* target, void (C::*method)(Args...)) {
        Remove(MakeBinding(target, method));
    }
    template <class C>
    void Unsubscribe(C* target, void (C::*method)(Args...) const) {
        Remove(MakeBinding(target, method));
    }

    /// Subscribes a free handler; the returned token unsubscribes it.
    uint64_t Subscribe(Handler handler) {
        Binding binding;
        binding.token = NextToken();
        binding.call = std::move(handler);
        uint64_t token = binding.token;
        Add(std::move(binding));
        return token;
    }
    /// Removes the free handler with this token.
    void Unsubscribe(uint64_t token) {
        Binding key;
        key.token = token;
        Remove(key);
    }

    /// Calls every handler in subscription order; raising an empty event does nothing.
    void Raise(Args... args) const {
        auto list = _list.load();
        if (!list) return;
        for (const Binding& binding : *list) {
            if (binding.hasGuard && !detail::ObjectTable::IsLive(binding.guardSlot, binding.guardGeneration)) continue;
            binding.call(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    /// Number of subscribed handlers.
    size_t Count() const {
        auto list = _list.load();
        return list ? list->size() : 0;
    }
    bool Empty() const { return Count() == 0; }
    /// Removes every handler.
    void Clear() { _list.store(nullptr); }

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
        binding.call = [target, method](Args... args) { (target->*method)(args...); };
        if constexpr (std::is_base_of_v<Object, C>) {
            if (target) {
                binding.hasGuard = true;
                binding.guardSlot = target->SlotIndex();
                binding.guardGeneration = target->SlotGeneration();
            }
        }
        return binding;
    }

    static uint64_t NextToken() {
        static uint64_t next = 0;
        return ++next;
    }

    void Add(Binding binding) {
        auto current = _list.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(binding);
            std::shared_ptr<const List> replacement = std::move(next);
            if (_list.compare_exchange_weak(current, replacement)) return;
        }
    }

    void Remove(const Binding& key) {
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
            if (!next->empty()) replacement = std::move(next);
            if (_list.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> _list;
};

} // namespace eng
