// Decodes an Ogg Vorbis file, a piece at a time, into interleaved 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct OggVorbis_File;

namespace velmora {

class OggReader {
public:
    // Throws std::runtime_error, naming the file, when it is missing or not mono or stereo Vorbis.
    explicit OggReader(const std::filesystem::path& file);

    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    std::size_t Frames() const { return _frames; }
    float Seconds() const { return static_cast<float>(_frames) / static_cast<float>(_sampleRate); }

    // Shorter than asked at the end of the file.
    std::vector<std::int16_t> Read(std::size_t frames);
    void Rewind();

private:
    struct Closer {
        void operator()(OggVorbis_File* file) const;
    };

    std::unique_ptr<OggVorbis_File, Closer> _file;
    int _channels = 0;
    int _sampleRate = 0;
    std::size_t _frames = 0;
};

} // namespace velmora
