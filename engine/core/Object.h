#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Object;

/// Raised when a stale or empty handle is dereferenced.
class StaleReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

class LifecycleControl;

/// The process-wide table of live objects that handles are checked against.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static uint32_t Register(Object* object, uint32_t& generation);
    static void Unregister(uint32_t index);
    static bool IsLive(uint32_t index, uint32_t generation) noexcept {
        const auto& slots = Slots();
        return index < slots.size() && slots[index].generation == generation && slots[index].object != nullptr;
    }
    static size_t LiveCount();

private:
    static std::vector<Slot>& Slots();
};

/// Raises StaleReferenceError naming the handle's type as it is written in the code.
[[noreturn]] void ThrowStale(const std::type_info& type);

} // namespace detail

/// Base of everything a handle can point at: scene objects, transforms, components, assets.
/// Each object has a slot in the object table; its handles test false once it is destroyed.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name (a scene object's name; a component reports its scene object's name).
    virtual const std::string& Name() const { return _name; }
    /// Renames the object.
    virtual void SetName(std::string name) { _name = std::move(name); }

    /// Whether a deferred destruction is pending; the object still counts as present until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    uint32_t SlotIndex() const { return _slot; }
    uint32_t SlotGeneration() const { return _generation; }

protected:
    std::string _name;
    bool _destroyPending = false;

private:
    friend class detail::LifecycleControl;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

/// A non-owning handle to an object: an index plus a generation. Its boolean test is the liveness test (set and
/// not destroyed); dereferencing a stale handle raises StaleReferenceError instead of touching freed memory.
/// T may be an abstract interface that a component implements.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer) { Assign(pointer); }
    Ref(T& reference) { Assign(&reference); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) {
        if (U* p = other.Get()) Assign(p);
    }

    /// The object, or null when the handle is empty or stale.
    T* Get() const noexcept { return detail::ObjectTable::IsLive(_slot, _generation) ? _pointer : nullptr; }
    /// Liveness test: set and not destroyed.
    explicit operator bool() const noexcept { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    /// Empties the handle.
    void Reset() noexcept { *this = Ref(); }

    /// Two handles are equal when they name the same object slot and generation (two empty ones are equal).
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return _slot == other._slot && _generation == other._generation;
    }
    /// A handle equals null when it is empty or stale.
    bool operator==(std::nullptr_t) const noexcept { return Get() == nullptr; }
    /// Whether the handle names `pointer` and that object is alive.
    bool Is(const T* pointer) const noexcept { return pointer && Get() == pointer; }

private:
    template <class U>
    friend class Ref;

    void Assign(T* pointer) {
        if (!pointer) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = pointer;
        else
            object = dynamic_cast<const Object*>(pointer);
        if (!object) return;
        _pointer = pointer;
        _slot = object->SlotIndex();
        _generation = object->SlotGeneration();
    }
    T& Checked() const {
        T* p = Get();
        if (!p) detail::ThrowStale(typeid(T));
        return *p;
    }

    T* _pointer = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

/// Whether the handle refers to a live object (for readability where a plain boolean test reads ambiguously).
template <class T>
bool IsAlive(const Ref<T>& ref) {
    return static_cast<bool>(ref);
}

} // namespace eng
