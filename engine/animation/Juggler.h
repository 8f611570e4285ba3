#pragma once
// A clock: advances tweens, delayed calls and any other Animatable by the time it is given. A juggler
// is itself an Animatable, so child clocks hang from a parent (the root clock) and freeze when taken
// off it. Tweens and delayed calls made through a juggler belong to it; other objects are only
// referred to weakly and leave once they are destroyed. Adding and removing — even purging — from
// inside any callback the juggler is running is safe.
#include "engine/animation/DelayedCall.h"
#include "engine/animation/Tween.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Juggler : public Animatable {
public:
    /// Ids are unique in the process and never 0; −1 is free for callers to mean "none".
    using Id = std::int64_t;

    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    /// Starts a tween of `target`'s properties; chain `animate(…)` on the result. The reference is
    /// valid until the tween ends; keep `id()` to remove it later.
    template <class T> TweenOf<T>& tween(const std::shared_ptr<T>& target, double time, TweenOptions options = {}) {
        auto t = std::make_shared<TweenOf<T>>(target, time, std::move(options));
        TweenOf<T>& ref = *t;
        add(std::shared_ptr<Tween>(std::move(t)));
        return ref;
    }

    /// Calls `call` once after `delay` seconds (0: at the next advance of this clock).
    Id delayCall(std::function<void()> call, double delay);
    /// As above, but nothing happens once `target` is gone.
    Id delayCall(ClockTarget target, std::function<void()> call, double delay);
    /// Calls `call` every `interval` seconds, `repeatCount` times in all (0 for ever).
    Id repeatCall(std::function<void()> call, double interval, int repeatCount = 0);
    Id repeatCall(ClockTarget target, std::function<void()> call, double interval, int repeatCount = 0);

    /// Takes ownership of a tween or delayed call made by hand. Adding one that is already here
    /// does nothing and returns its id.
    Id add(std::shared_ptr<Tween> tween);
    Id add(std::shared_ptr<DelayedCall> call);
    /// Advances any object (movie clip, particle system, child clock) without keeping it alive.
    Id add(std::weak_ptr<Animatable> object);
    /// Advances and keeps alive an object nobody else holds.
    Id addOwned(std::shared_ptr<Animatable> object);

    bool contains(const Animatable* object) const;
    bool contains(const std::shared_ptr<Animatable>& object) const { return contains(object.get()); }
    /// Takes an object off this clock (it is not advanced again by it). Returns whether it was here.
    bool remove(const Animatable* object);
    bool remove(const std::shared_ptr<Animatable>& object) { return remove(object.get()); }
    bool removeByID(Id id);
    bool containsByID(Id id) const;

    /// Drops every tween of `target` without completing it.
    void removeTweens(const std::weak_ptr<void>& target);
    bool containsTweens(const std::weak_ptr<void>& target) const;
    /// Drops every delayed or repeating call made with `target`.
    void removeDelayedCalls(const std::weak_ptr<void>& target);
    bool containsDelayedCalls(const std::weak_ptr<void>& target) const;

    /// Drops everything on this clock at once, without completing anything.
    void purge();

    void advanceTime(double seconds) override;

    /// Total seconds this clock has advanced.
    double elapsedTime() const { return _elapsedTime; }
    /// Multiplies every step (1 = real speed, 0 = frozen).
    double timeScale() const { return _timeScale; }
    void setTimeScale(double scale) { _timeScale = scale < 0.0 ? 0.0 : scale; }
    /// Objects currently on the clock.
    std::size_t size() const;

private:
    enum class Kind : std::uint8_t { TweenObject, CallObject, Other };

    struct Entry {
        Animatable* raw = nullptr; // nullptr once removed; compacted after the advance
        std::shared_ptr<Animatable> owned;
        std::weak_ptr<Animatable> weak;
        Id id = 0;
        Kind kind = Kind::Other;
    };

    Id push(Entry entry);
    void kill(Entry& entry);
    void compact();
    Entry* find(const Animatable* object);
    const Entry* find(const Animatable* object) const;

    std::vector<Entry> _entries;
    double _elapsedTime = 0.0;
    double _timeScale = 1.0;
    int _depth = 0; // > 0 while advancing
    bool _dirty = false;
};

/// The clock the frame loop advances once per frame with the frame's elapsed time, clamped after a
/// stall. Stopping the framework stops it (and everything hanging from it).
class RootClock : public Juggler {
public:
    /// Advances by `seconds`, at most `maxStep()`, unless stopped.
    void advanceFrame(double seconds);

    void start() { _running = true; }
    void stop() { _running = false; }
    bool isRunning() const { return _running; }

    double maxStep() const { return _maxStep; }
    void setMaxStep(double seconds) { _maxStep = seconds; }

private:
    double _maxStep = 0.1;
    bool _running = true;
};

/// The root clock of the current engine context.
RootClock& rootClock();

} // namespace engine
