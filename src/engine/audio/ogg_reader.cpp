/*
 * Wraps vorbisfile: the constructor opens a file and checks its format, and Read then decodes
 * onward from the current position until Rewind goes back to the start.
 */
#include "engine/audio/ogg_reader.hpp"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <bit>
#include <stdexcept>

namespace velmora {

void OggReader::Closer::operator()(OggVorbis_File* file) const {
    // This closes the file and frees the decoder's state, but not the struct itself, which is
    // deleted next.
    ov_clear(file);
    std::default_delete<OggVorbis_File>()(file);
}

// The braces zero the struct, so that Closer can clear it even when opening fails.
OggReader::OggReader(const std::filesystem::path& file) : _file(new OggVorbis_File{}) {
    if (ov_fopen(file.c_str(), _file.get()) != 0)
        throw std::runtime_error("Cannot read the sound " + file.string());
    const vorbis_info& info = *ov_info(_file.get(), -1);
    const ogg_int64_t frames = ov_pcm_total(_file.get(), -1);
    if (info.channels > 2 || frames <= 0)
        throw std::runtime_error("The sound " + file.string() + " is empty or has more than two channels");
    _channels = info.channels;
    _sampleRate = static_cast<int>(info.rate);
    _frames = static_cast<std::size_t>(frames);
}

std::vector<std::int16_t> OggReader::Read(std::size_t frames) {
    constexpr int kBigEndian = std::endian::native == std::endian::big;
    constexpr int kSampleBytes = sizeof(std::int16_t);
    std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(_channels));
    std::size_t filled = 0;
    // One ov_read may return far less than asked, so it is repeated until the request is filled.
    // Zero bytes mean the end and a negative count an error; both end the loop, and the result is
    // cut to what was decoded.
    while (filled < samples.size()) {
        const long bytes =
            ov_read(_file.get(), reinterpret_cast<char*>(samples.data() + filled),
                    static_cast<int>(samples.size() - filled) * kSampleBytes, kBigEndian, kSampleBytes, 1, nullptr);
        if (bytes <= 0)
            break;
        filled += static_cast<std::size_t>(bytes / kSampleBytes);
    }
    samples.resize(filled);
    return samples;
}

void OggReader::Rewind() {
    ov_pcm_seek(_file.get(), 0);
}

} // namespace velmora
