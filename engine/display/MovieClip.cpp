/*
 * Plays a list of textures, each with its own duration, by swapping the texture of the underlying
 * image. Playback state is the current frame plus the time since the start of the clip, and the
 * two must agree: advanceTime derives the frame from the time, setCurrentFrame the time from the
 * frame. Playback moves only when advanceTime is called.
 */
#include "engine/display/MovieClip.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
TexturePtr firstFrame(const std::vector<TexturePtr>& frames) {
    if (frames.empty()) throw std::invalid_argument("A movie clip needs at least one frame");
    for (auto& f : frames)
        if (!f) throw std::invalid_argument("Texture cannot be null");
    return frames.front();
}
} // namespace

// firstFrame checks the whole list before the base class is built, and hands over a copy of the
// first pointer, so the frames can be moved from afterwards.
MovieClip::MovieClip(std::vector<TexturePtr> frames, float fps) : Image(firstFrame(frames)), _fps(fps) {
    // Written as a negation so that NaN is rejected as well as zero and negative rates.
    if (!(fps > 0)) throw std::invalid_argument("A movie clip needs a positive frame rate");
    for (auto& t : frames) _frames.push_back({std::move(t), 1.0 / fps});
}

void MovieClip::addFrame(TexturePtr texture, double duration) { addFrameAt(numFrames(), std::move(texture), duration); }

void MovieClip::addFrameAt(int index, TexturePtr texture, double duration) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    if (index < 0 || index > numFrames()) throw std::out_of_range("Invalid frame index " + std::to_string(index));
    if (duration < 0) duration = 1.0 / _fps;
    _frames.insert(_frames.begin() + index, Frame{std::move(texture), duration});
}

void MovieClip::removeFrameAt(int index) {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("Invalid frame index " + std::to_string(index));
    if (numFrames() == 1) throw std::out_of_range("A movie clip must keep at least one frame");
    _frames.erase(_frames.begin() + index);
    if (_currentFrame >= numFrames()) _currentFrame = numFrames() - 1;
    // Rewinds to the start of the frame now shown, since the removed duration may have been part
    // of the elapsed time.
    setCurrentFrame(_currentFrame);
}

const TexturePtr& MovieClip::frameTexture(int index) const {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("Invalid frame index " + std::to_string(index));
    return _frames[index].texture;
}

void MovieClip::setFrameTexture(int index, TexturePtr texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    if (index < 0 || index >= numFrames()) throw std::out_of_range("Invalid frame index " + std::to_string(index));
    _frames[index].texture = std::move(texture);
    if (index == _currentFrame) showFrame(index);
}

double MovieClip::frameDuration(int index) const {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("Invalid frame index " + std::to_string(index));
    return _frames[index].duration;
}

void MovieClip::setFrameDuration(int index, double seconds) {
    if (index < 0 || index >= numFrames()) throw std::out_of_range("Invalid frame index " + std::to_string(index));
    _frames[index].duration = seconds < 0 ? 0 : seconds;
}

void MovieClip::setFps(float fps) {
    if (!(fps > 0)) throw std::invalid_argument("A movie clip needs a positive frame rate");
    // Scaling durations and elapsed time alike keeps the same frame showing and preserves
    // individual timings. From 10 to 20 fps the factor is 0.5, so 0.1 s becomes 0.05 s.
    double factor = _fps / fps;
    for (auto& f : _frames) f.duration *= factor;
    _currentTime *= factor;
    _fps = fps;
}

double MovieClip::totalTime() const {
    double t = 0;
    for (auto& f : _frames) t += f.duration;
    return t;
}

void MovieClip::setCurrentFrame(int frame) {
    if (frame < 0 || frame >= numFrames()) throw std::out_of_range("Invalid frame index " + std::to_string(frame));
    _currentTime = 0;
    for (int i = 0; i < frame; ++i) _currentTime += _frames[i].duration;
    showFrame(frame);
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

// A clip that ran out without looping keeps its playing flag, but its time equals the total, so it
// reports false.
bool MovieClip::isPlaying() const { return _playing && (_loop || _currentTime < totalTime()); }

void MovieClip::showFrame(int index) {
    _currentFrame = index;
    setTexture(_frames[index].texture);
}

void MovieClip::advanceTime(double seconds) {
    if (!_playing || seconds <= 0) return;
    double total = totalTime();
    // With only zero durations the loop below could never use up the time.
    if (total <= 0) return;
    if (!_loop && _currentTime >= total) return;

    // A complete listener may dispose or drop this clip: stay alive until the end.
    auto keep = sharedFromThis();
    int frame = _currentFrame;
    double frameEnd = 0;
    for (int i = 0; i <= frame; ++i) frameEnd += _frames[i].duration;
    _currentTime += seconds;

    bool completed = false;
    // frameEnd is the end time of the candidate frame. With three 0.1 s frames, looping from 0.25
    // by 0.1 gives 0.35, which wraps to 0.05 in frame 0. Zero-length frames are passed over.
    while (_currentTime >= frameEnd) {
        if (frame == numFrames() - 1) {
            if (_loop) {
                _currentTime -= total;
                frame = 0;
                frameEnd = _frames[0].duration;
                completed = true;
                // Skip whole cycles of a very long step at once.
                if (_currentTime >= total) _currentTime = std::fmod(_currentTime, total);
            } else {
                // Pinning the time to the total makes later calls return early, so completion is
                // not reported again.
                _currentTime = total;
                completed = true;
                break;
            }
        } else {
            ++frame;
            frameEnd += _frames[frame].duration;
        }
    }
    // Only the frame finally reached is shown, however many were passed.
    if (frame != _currentFrame) showFrame(frame);
    // Sent last, once per call even after several cycles, so a listener that stops or rewinds the
    // clip is not overwritten.
    if (completed) dispatchEventWith(Event::COMPLETE);
}

} // namespace engine
