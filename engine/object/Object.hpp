#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

// Base of everything a handle can name (objects and components). Each lives in a slot
// of one process-wide table; a handle is the slot index plus its generation, so it reads
// null once the object is gone, even after the slot is reused.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t SlotIndex() const { return slot_; }
    std::uint32_t SlotGeneration() const { return generation_; }

    // The live object in a slot, or null.
    static Object* Resolve(std::uint32_t slot, std::uint32_t generation);
    // Objects alive in the process (tests check that a test leaves none behind).
    static std::size_t LiveCount();

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

// A weak handle to an Object-derived T. Never keep a raw pointer across a frame: keep a Ref.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            slot_ = object->SlotIndex();
            generation_ = object->SlotGeneration();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // Names an object by its slot without casting; for bases that register a derived `this`.
    static Ref FromObject(const Object& object) {
        Ref r;
        r.slot_ = object.SlotIndex();
        r.generation_ = object.SlotGeneration();
        return r;
    }

    T* Get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(slot_, generation_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) {
        return a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
