/*
 * Keeps a list of entries in the order they were added and passes each scaled time step to them.
 * An entry's raw pointer marks it as present: removal clears it, and compact() erases the entry
 * later, when no advance is running. The depth counter tells the two states apart, which lets
 * callbacks add, remove or purge while advanceTime() walks the list by index. Tweens and delayed
 * calls are also asked after each step whether they have finished, and a finished tween can bring
 * in the one queued behind it.
 */
#include "engine/animation/Juggler.h"

#include "engine/runtime/ContextState.h"
#include "engine/runtime/UncaughtErrors.h"

#include <algorithm>

namespace engine {

namespace {

// Shared by all jugglers, and starts at 1 because the add functions return 0 when they take
// nothing.
Juggler::Id gNextId = 1;

// Keeps the depth right even when an advance ends by an exception.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

// May reallocate the list, so Entry pointers and references obtained earlier must not be used
// after it.
Juggler::Id Juggler::push(Entry entry) {
    entry.id = gNextId++;
    _entries.push_back(std::move(entry));
    return _entries.back().id;
}

Juggler::Id Juggler::delayCall(std::function<void()> call, double delay) {
    return add(std::make_shared<DelayedCall>(std::move(call), delay, 1));
}

Juggler::Id Juggler::delayCall(ClockTarget target, std::function<void()> call, double delay) {
    return add(std::make_shared<DelayedCall>(std::move(call), delay, 1, std::move(target)));
}

Juggler::Id Juggler::repeatCall(std::function<void()> call, double interval, int repeatCount) {
    return add(std::make_shared<DelayedCall>(std::move(call), interval, repeatCount));
}

Juggler::Id Juggler::repeatCall(ClockTarget target, std::function<void()> call, double interval, int repeatCount) {
    return add(std::make_shared<DelayedCall>(std::move(call), interval, repeatCount, std::move(target)));
}

Juggler::Id Juggler::add(std::shared_ptr<Tween> tween) {
    if (!tween) return 0;
    if (Entry* e = find(tween.get())) return e->id;
    Entry entry;
    entry.raw = tween.get();
    entry.kind = Kind::TweenObject;
    entry.owned = tween;
    const Id id = push(std::move(entry));
    // The tween remembers only the latest id: adding it to a second clock overwrites the first
    // clock's.
    tween->_id = id;
    return id;
}

Juggler::Id Juggler::add(std::shared_ptr<DelayedCall> call) {
    if (!call) return 0;
    if (Entry* e = find(call.get())) return e->id;
    Entry entry;
    entry.raw = call.get();
    entry.kind = Kind::CallObject;
    entry.owned = call;
    const Id id = push(std::move(entry));
    call->_id = id;
    return id;
}

Juggler::Id Juggler::add(std::weak_ptr<Animatable> object) {
    std::shared_ptr<Animatable> live = object.lock();
    // Refuses itself, since advancing would then recurse without end.
    if (!live || live.get() == this) return 0;
    if (Entry* e = find(live.get())) return e->id;
    Entry entry;
    entry.raw = live.get();
    // Kind stays Other, so the object is never asked whether it is complete. It leaves by removal,
    // purge or its own destruction.
    entry.weak = std::move(object);
    return push(std::move(entry));
}

// The entry's shared pointer keeps the object alive until it is removed or purged, or this clock
// is destroyed.
Juggler::Id Juggler::addOwned(std::shared_ptr<Animatable> object) {
    if (!object || object.get() == this) return 0;
    if (Entry* e = find(object.get())) return e->id;
    Entry entry;
    entry.raw = object.get();
    entry.owned = std::move(object);
    return push(std::move(entry));
}

Juggler::Entry* Juggler::find(const Animatable* object) {
    if (!object) return nullptr;
    // An expired weak entry may share its address with a new object: it is not that object.
    for (Entry& e : _entries)
        if (e.raw == object && (e.owned || !e.weak.expired())) return &e;
    return nullptr;
}

const Juggler::Entry* Juggler::find(const Animatable* object) const { return const_cast<Juggler*>(this)->find(object); }

bool Juggler::contains(const Animatable* object) const { return find(object) != nullptr; }

// Cancels before unlinking, so an object in the middle of its own step stops too: a repeating call
// that removes itself makes no further calls in a long step. When idle the entry is erased here,
// and the caller's reference is then dead.
void Juggler::kill(Entry& e) {
    if (!e.raw) return;
    if (e.kind == Kind::TweenObject) static_cast<Tween*>(e.raw)->cancel();
    if (e.kind == Kind::CallObject) static_cast<DelayedCall*>(e.raw)->cancel();
    e.raw = nullptr;
    if (_depth > 0) {
        _dirty = true; // the advance in progress may still hold this entry's index
    } else {
        e.owned.reset();
        e.weak.reset();
        _dirty = true;
        compact();
    }
}

bool Juggler::remove(const Animatable* object) {
    Entry* e = find(object);
    if (!e) return false;
    kill(*e);
    return true;
}

bool Juggler::removeByID(Id id) {
    for (Entry& e : _entries) {
        if (e.raw && e.id == id) {
            // Must return straight after this, since the erase can invalidate the loop's
            // iterators.
            kill(e);
            return true;
        }
    }
    return false;
}

bool Juggler::containsByID(Id id) const {
    for (const Entry& e : _entries)
        if (e.raw && e.id == id) return true;
    return false;
}

void Juggler::removeTweens(const std::weak_ptr<void>& target) {
    // kill() may compact when idle, so walk by index and re-check the size.
    for (std::size_t i = 0; i < _entries.size();) {
        Entry& e = _entries[i];
        if (e.raw && e.kind == Kind::TweenObject && static_cast<Tween*>(e.raw)->target().sameAs(target)) {
            const std::size_t before = _entries.size();
            kill(e);
            // The next entry has moved into slot i, so the index stays. During an advance nothing
            // is erased and the walk moves on.
            if (_entries.size() < before) continue;
        }
        ++i;
    }
}

bool Juggler::containsTweens(const std::weak_ptr<void>& target) const {
    for (const Entry& e : _entries)
        if (e.raw && e.kind == Kind::TweenObject && static_cast<Tween*>(e.raw)->target().sameAs(target)) return true;
    return false;
}

void Juggler::removeDelayedCalls(const std::weak_ptr<void>& target) {
    for (std::size_t i = 0; i < _entries.size();) {
        Entry& e = _entries[i];
        // Calls made without a target never match, because sameAs() is false for them.
        if (e.raw && e.kind == Kind::CallObject && static_cast<DelayedCall*>(e.raw)->target().sameAs(target)) {
            const std::size_t before = _entries.size();
            kill(e);
            if (_entries.size() < before) continue;
        }
        ++i;
    }
}

bool Juggler::containsDelayedCalls(const std::weak_ptr<void>& target) const {
    for (const Entry& e : _entries)
        if (e.raw && e.kind == Kind::CallObject && static_cast<DelayedCall*>(e.raw)->target().sameAs(target))
            return true;
    return false;
}

void Juggler::purge() {
    // Does not go through kill(), which could erase entries under this loop.
    for (Entry& e : _entries) {
        if (!e.raw) continue;
        if (e.kind == Kind::TweenObject) static_cast<Tween*>(e.raw)->cancel();
        if (e.kind == Kind::CallObject) static_cast<DelayedCall*>(e.raw)->cancel();
        e.raw = nullptr;
    }
    _dirty = true;
    if (_depth == 0) compact();
}

void Juggler::compact() {
    if (!_dirty || _depth > 0) return;
    // Keeps the order of the survivors, so they still advance in the order they were added.
    std::erase_if(_entries, [](const Entry& e) { return e.raw == nullptr; });
    _dirty = false;
}

std::size_t Juggler::size() const {
    std::size_t n = 0;
    // Leaves out weak entries whose object has died but which no advance has cleared yet.
    for (const Entry& e : _entries)
        if (e.raw && (e.owned || !e.weak.expired())) ++n;
    return n;
}

void Juggler::advanceTime(double seconds) {
    // Written as a negation so that NaN is refused along with negative steps. Zero passes, and a
    // call with no delay fires even then.
    if (!(seconds >= 0.0)) return;
    // Scales multiply down the tree: a 0.1 s step at scale 0.5 gives a child clock 0.05 s, which
    // the child scales again.
    seconds *= _timeScale;
    _elapsedTime += seconds;
    {
        DepthGuard guard(_depth);
        // Objects added during this advance wait for the next one; the vector may grow (and move)
        // under the callbacks, so entries are reached by index every time.
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_entries[i].raw) continue;
            // A strong reference for the whole step, so a callback may drop the object's last
            // other owner while it is running.
            std::shared_ptr<Animatable> hold = _entries[i].owned ? _entries[i].owned : _entries[i].weak.lock();
            if (!hold) {
                _entries[i].raw = nullptr;
                _dirty = true;
                continue;
            }
            const Kind kind = _entries[i].kind;
            guarded("clock", [&] { hold->advanceTime(seconds); });

            bool finished = false;
            if (kind == Kind::TweenObject)
                finished = static_cast<Tween*>(hold.get())->isComplete();
            else if (kind == Kind::CallObject)
                finished = static_cast<DelayedCall*>(hold.get())->isComplete();
            if (!finished) continue;

            // Still on the clock means it ended by itself rather than being removed or purged:
            // only then does a tween hand over to the one queued behind it.
            const bool endedNaturally = _entries[i].raw == hold.get();
            if (_entries[i].raw) {
                _entries[i].raw = nullptr;
                _dirty = true;
            }
            if (endedNaturally && kind == Kind::TweenObject) {
                auto* tween = static_cast<Tween*>(hold.get());
                // The new entry lies beyond count, so the queued tween gets none of this step's
                // time and first moves at the next advance.
                if (tween->nextTween() && !tween->target().isGone()) add(tween->nextTween());
            }
        }
    }
    // A callback may advance this same clock again; only the outermost advance cleans up, as the
    // outer loops still rely on their indices.
    if (_depth == 0) {
        // Release what was dropped during the advance, outside of any callback.
        if (_dirty)
            for (Entry& e : _entries)
                if (!e.raw) {
                    e.owned.reset();
                    e.weak.reset();
                }
        compact();
    }
}

void RootClock::advanceFrame(double seconds) {
    if (!_running || !(seconds > 0.0)) return;
    // The excess is dropped, not caught up: a 2 s stall advances 0.1 s with the default limit. The
    // time scale applies after the clamp, so at scale 2 that becomes 0.2 s.
    advanceTime(std::min(seconds, _maxStep));
}

RootClock& rootClock() { return context().rootClock; }

} // namespace engine
