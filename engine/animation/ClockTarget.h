#pragma once
// The object a tween or delayed call works on, held weakly: a clock never keeps its targets alive.
// A target that is gone makes the tween or call do nothing and leave its clock: destroyed, or disposed
// when its type can tell (`isDisposed()`). Objects in a tree (with `parent()`) count as gone only when
// disposed and out of any container, since pools dispose objects and hand them out again.
#include <concepts>
#include <memory>
#include <type_traits>

namespace engine {

class ClockTarget {
public:
    ClockTarget() = default;

    template <class T>
    ClockTarget(const std::shared_ptr<T>& target)
        : _ptr(std::static_pointer_cast<void>(target)), _has(target != nullptr) {
        if constexpr (std::is_void_v<T>) {
            // An opaque lifetime token: alive or gone is all there is to know.
        } else if constexpr (requires(const T& t) {
                                 { t.isDisposed() } -> std::convertible_to<bool>;
                                 { t.parent() == nullptr } -> std::convertible_to<bool>;
                             }) {
            // A disposed object that is back in a tree (a pooled one handed out again) still counts.
            _disposed = [](const void* p) {
                const T* t = static_cast<const T*>(p);
                return static_cast<bool>(t->isDisposed()) && t->parent() == nullptr;
            };
        } else if constexpr (requires(const T& t) {
                                 { t.isDisposed() } -> std::convertible_to<bool>;
                             }) {
            _disposed = [](const void* p) { return static_cast<bool>(static_cast<const T*>(p)->isDisposed()); };
        }
    }

    template <class T> ClockTarget(const std::weak_ptr<T>& target) : ClockTarget(target.lock()) {
        if (!_has) {
            // Keeps the identity of an already expired target so that it still compares equal.
            _ptr = std::weak_ptr<T>(target);
            _has = true;
        }
    }

    /// False for an untargeted tween or call (those live until they end or are removed).
    bool hasTarget() const { return _has; }

    /// The target while it lives and is not disposed; otherwise empty.
    std::shared_ptr<void> lock() const {
        std::shared_ptr<void> p = _ptr.lock();
        if (p && _disposed && _disposed(p.get())) return nullptr;
        return p;
    }

    /// True when the target is gone (never for an untargeted one).
    bool isGone() const { return _has && !lock(); }

    /// Same object, whatever pointer type each side was made from.
    bool sameAs(const std::weak_ptr<void>& other) const {
        return _has && !_ptr.owner_before(other) && !other.owner_before(_ptr);
    }

private:
    std::weak_ptr<void> _ptr;
    bool (*_disposed)(const void*) = nullptr;
    bool _has = false;
};

} // namespace engine
