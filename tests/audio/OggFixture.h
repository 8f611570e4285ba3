#pragma once
// Encodes test signals to Ogg Vorbis in memory, so the decoder tests need no files.
#include <functional>
#include <vector>

namespace audiotest {

/// `signal(frame, channel)` gives each sample in −1..1.
std::vector<unsigned char> encodeOgg(int channels, int rate, long frames,
                                     const std::function<float(long frame, int channel)>& signal);

} // namespace audiotest
