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
#include "math/Vector3.h"

namespace Kestrum::_CameraSystem {

/// A multicast list of position handlers whose results chain: each handler receives the previous one's result.
/// Subscribing and unsubscribing swap in a new immutable list with a compare-and-swap loop, as the engine's events
/// do, so a handler that changes the list while the chain runs changes the next run, not this one.
class CameraPositionEvent {
public:
    /// A handler: takes the desired position and returns the position to use in its place.
    using Handler = std::function<eng::Vector3(eng::Vector3 desiredPosition)>;

    CameraPositionEvent() = default;
    CameraPositionEvent(const CameraPositionEvent&) = delete;
    CameraPositionEvent& operator=(const CameraPositionEvent&) = delete;

    /// Subscribes a member function of `target`; an equal binding unsubscribes it later. A handler whose engine
    /// object has been destroyed is skipped.
    template <class C>
    void Subscribe(C* target, eng::Vector3 (C::*method)(eng::Vector3)) {
        Add(MakeBinding(target, method));
    }
    template <class C>
    void Subscribe(C* target, eng::Vector3 (C::*method)(eng::Vector3) const) {
        Add(MakeBinding(target, method));
    }
    /// Removes the first handler bound to the same (object, member function); nothing happens when there is none.
    template <class C>
    void Unsubscribe(C* target, eng::Vector3 (C::*method)(eng::Vector3)) {
        Remove(MakeBinding(target, method));
    }
    template <class C>
    void Unsubscribe(C* target, eng::Vector3 (C::*method)(eng::Vector3) const) {
        Remove(MakeBinding(target, method));
    }

    /// Subscribes a free handler; the returned token unsubscribes it.
    uint64_t Subscribe(Handler handler);
    /// Removes the free handler with this token.
    void Unsubscribe(uint64_t token);

    /// Passes `desiredPosition` through every handler in subscription order; unchanged when there is none.
    eng::Vector3 Apply(eng::Vector3 desiredPosition) const;

    /// Number of subscribed handlers.
    size_t Count() const;
    /// Whether no handler is subscribed.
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

        bool SameAs(const Binding& other) const;
    };
    using List = std::vector<Binding>;

    template <class C, class M>
    static Binding MakeBinding(C* target, M method) {
        static_assert(sizeof(M) <= 2 * sizeof(void*), "member function pointer larger than expected");
        Binding binding;
        binding.target = target;
        binding.targetType = typeid(C);
        std::memcpy(binding.method.data(), &method, sizeof(M));
        binding.call = [target, method](eng::Vector3 position) { return (target->*method)(position); };
        if constexpr (std::is_base_of_v<eng::Object, C>) {
            if (target) {
                binding.hasGuard = true;
                binding.guardSlot = target->SlotIndex();
                binding.guardGeneration = target->SlotGeneration();
            }
        }
        return binding;
    }

    void Add(Binding binding);
    void Remove(const Binding& key);

    std::atomic<std::shared_ptr<const List>> _list;
};

} // namespace Kestrum::_CameraSystem
