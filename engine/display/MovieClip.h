#pragma once
// A frame-animated image: a list of textures shown one after another at a frame rate. Add it to a
// clock (Juggler) or call advanceTime yourself. Dispatches Event::COMPLETE when the last frame has
// been shown for its time (every cycle while looping).
#include "engine/animation/Animatable.h"
#include "engine/display/Image.h"

#include <vector>

namespace engine {

class MovieClip : public Image, public Animatable {
public:
    /// Throws std::invalid_argument when `frames` is empty or holds a null texture, or fps <= 0.
    explicit MovieClip(std::vector<TexturePtr> frames, float fps = 12);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    void addFrame(TexturePtr texture, double duration = -1);
    /// Inserts at `index` (0…numFrames). Throws std::out_of_range / std::invalid_argument.
    void addFrameAt(int index, TexturePtr texture, double duration = -1);
    /// Throws std::out_of_range; the last frame cannot be removed.
    void removeFrameAt(int index);
    const TexturePtr& frameTexture(int index) const;
    void setFrameTexture(int index, TexturePtr texture);
    double frameDuration(int index) const;
    void setFrameDuration(int index, double seconds);

    float fps() const { return _fps; }
    /// Changes the frame rate (all frame durations scale with it).
    void setFps(float fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    int currentFrame() const { return _currentFrame; }
    void setCurrentFrame(int frame);
    /// Seconds into the animation.
    double currentTime() const { return _currentTime; }
    double totalTime() const;

    void play() { _playing = true; }
    /// Halts at the present frame.
    void pause() { _playing = false; }
    /// Halts and goes back to the first frame.
    void stop();
    bool isPlaying() const;
    /// True when a clip that does not loop has shown its last frame for its time.
    bool isComplete() const { return !_loop && _currentTime >= totalTime(); }

    void advanceTime(double seconds) override;

private:
    struct Frame {
        TexturePtr texture;
        double duration;
    };
    void showFrame(int index);
    std::vector<Frame> _frames;
    float _fps;
    bool _loop = true;
    bool _playing = true;
    int _currentFrame = 0;
    double _currentTime = 0;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

} // namespace engine
