#pragma once

#include <cstdint>
#include <functional>

#include "core/HandlerList.h"
#include "math/Vector3.h"

namespace Kestrum::_CameraSystem {

/// A multicast list of position handlers whose results chain: each handler receives the previous one's result.
/// The list behaves as the engine's events do, so a handler that changes it while the chain runs changes the next
/// run, not this one.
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
        _handlers.SubscribeMember(target, method);
    }
    template <class C>
    void Subscribe(C* target, eng::Vector3 (C::*method)(eng::Vector3) const) {
        _handlers.SubscribeMember(target, method);
    }
    /// Removes the first handler bound to the same (object, member function); nothing happens when there is none.
    template <class C>
    void Unsubscribe(C* target, eng::Vector3 (C::*method)(eng::Vector3)) {
        _handlers.UnsubscribeMember(target, method);
    }
    template <class C>
    void Unsubscribe(C* target, eng::Vector3 (C::*method)(eng::Vector3) const) {
        _handlers.UnsubscribeMember(target, method);
    }

    /// Subscribes a free handler; the returned token unsubscribes it.
    uint64_t Subscribe(Handler handler) { return _handlers.Subscribe(std::move(handler)); }
    /// Removes the free handler with this token.
    void Unsubscribe(uint64_t token) { _handlers.Unsubscribe(token); }

    /// Passes `desiredPosition` through every handler in subscription order; unchanged when there is none.
    eng::Vector3 Apply(eng::Vector3 desiredPosition) const {
        _handlers.ForEachLive([&](const Handler& call) { desiredPosition = call(desiredPosition); });
        return desiredPosition;
    }

    /// Number of subscribed handlers.
    size_t Count() const { return _handlers.Count(); }
    /// Whether no handler is subscribed.
    bool Empty() const { return Count() == 0; }
    /// Removes every handler.
    void Clear() { _handlers.Clear(); }

private:
    eng::HandlerList<eng::Vector3(eng::Vector3)> _handlers;
};

} // namespace Kestrum::_CameraSystem
