#pragma once

#include <cstdint>
#include <functional>

#include "core/HandlerList.h"

namespace eng {

/// A multicast list of handlers (see HandlerList: a handler that subscribes or unsubscribes during a raise changes
/// the next raise, not this one).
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
        _handlers.SubscribeMember(target, method);
    }
    template <class C>
    void Subscribe(C* target, void (C::*method)(Args...) const) {
        _handlers.SubscribeMember(target, method);
    }
    /// Removes the first handler bound to the same (object, member function); nothing happens when there is none.
    template <class C>
    void Unsubscribe(C* target, void (C::*method)(Args...)) {
        _handlers.UnsubscribeMember(target, method);
    }
    template <class C>
    void Unsubscribe(C* target, void (C::*method)(Args...) const) {
        _handlers.UnsubscribeMember(target, method);
    }

    /// Subscribes a free handler; the returned token unsubscribes it.
    uint64_t Subscribe(Handler handler) { return _handlers.Subscribe(std::move(handler)); }
    /// Removes the free handler with this token.
    void Unsubscribe(uint64_t token) { _handlers.Unsubscribe(token); }

    /// Calls every handler in subscription order; raising an empty event does nothing.
    void Raise(Args... args) const {
        _handlers.ForEachLive([&](const Handler& call) { call(args...); });
    }
    void operator()(Args... args) const { Raise(args...); }

    /// Number of subscribed handlers.
    size_t Count() const { return _handlers.Count(); }
    bool Empty() const { return Count() == 0; }
    /// Removes every handler.
    void Clear() { _handlers.Clear(); }

private:
    HandlerList<void(Args...)> _handlers;
};

} // namespace eng
