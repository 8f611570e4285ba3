#pragma once
// Plays a decoded sound at a variable rate (faster and higher, or slower and lower): whenever the
// audio output asks its generated sound for more samples, the next stretch of the source is resampled
// by linear interpolation into one block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sound;
struct SampleDataRequest;
} // namespace engine

class DynamicSound : public std::enable_shared_from_this<DynamicSound> {
public:
    /// Output frames per block (a frame is one left and one right sample).
    static constexpr int BLOCK_SIZE = 3072;

    /// Keeps both sounds and answers the output's requests for sample data.
    static std::shared_ptr<DynamicSound> create(std::shared_ptr<engine::Sound> a_sourceSound,
                                                std::shared_ptr<engine::Sound> a_outputSound);
    /// A resampler over `a_sourceSound` with a new, empty generated sound named `a_name` as its output.
    static std::shared_ptr<DynamicSound> forSound(std::shared_ptr<engine::Sound> a_sourceSound,
                                                  const std::string& a_name);

    double rate() const { return _rate; }
    /// Source frames consumed per output frame; a negative rate stores 0.
    void setRate(double a_rate) { _rate = a_rate < 0 ? 0 : a_rate; }
    /// The read position in the source, in frames.
    double position() const { return _position; }

    const std::shared_ptr<engine::Sound>& sourceSound() const { return _source; }
    const std::shared_ptr<engine::Sound>& outputSound() const { return _output; }

    /// Answers one request: appends one block (interleaved left/right) to `a_out`; a shorter block when
    /// the source has ended, after which the next request starts from the beginning again.
    void onSampleData(std::vector<float>& a_out);

private:
    DynamicSound(std::shared_ptr<engine::Sound> a_sourceSound, std::shared_ptr<engine::Sound> a_outputSound);

    std::shared_ptr<engine::Sound> _source;
    std::shared_ptr<engine::Sound> _output;
    double _rate = 1;
    double _position = 0;
    std::vector<float> _buffer;
};
