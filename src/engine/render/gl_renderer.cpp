/*
 * Draws a frame's sprites with OpenGL ES 3.0, packing their pictures into shared texture pages so
 * that many quads go out in one call. Between OnBeginFrame and OnEndFrame, Bind and BindWhite
 * choose a page; a change of page ends a batch, and Submit uploads the waiting quads and draws the
 * batches. A sprite source remembers, for each level, its texels and its page's epoch, and an
 * epoch that matches no page means uploading again. With screen effects on, the sprites go into a
 * scene texture, which a second shader draws to the output.
 */
#include "engine/render/gl_renderer.hpp"

#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/math/math.hpp"
#include "engine/render/sprite_source.hpp"
#include "engine/time.hpp"

#include <GLES3/gl3.h>

#include <atomic>
#include <cstddef>
#include <fmt/format.h>
#include <stdexcept>

namespace velmora {
namespace fs = std::filesystem;
namespace {

// The art is drawn for a 1080-pixel-high screen; the window's scale is rounded to a half step of a power of two, so
// that a small resize does not rasterise everything again.
constexpr float kReferenceHeight = 1080.f;
constexpr int kPageSide = 4096;
// Each page has a white block of this side in its first corner, so that plain shapes can be drawn
// from whichever page is bound.
constexpr int kWhiteSide = 4;
// Empty pixels to the right of and below each picture, which keep linear filtering from mixing in
// its neighbour.
constexpr int kPadding = 1;
// Beyond this the pages are all cleared and refilled with what is drawn next.
constexpr std::size_t kMaxPages = 3;
// The indices are 16-bit.
constexpr std::size_t kMaxQuads = 65536 / 4;
// The room kept free after each bind: FlushIfFull sends the waiting quads while fewer than this
// many would still fit.
constexpr std::size_t kMostQuadsInOneCall = 64;

// Across renderers, so that a slot from an earlier one is never taken for a live one.
std::atomic<std::uint32_t> nextEpoch{1};

// Heights of 720 and 800 are 0.67 and 0.74 of the reference; their doubled logarithms both round
// to -1, so both give 2 to the power -0.5, about 0.71. A height of 0 counts as 1, since zero has
// no logarithm.
float ScaleBucket(int height) {
    const float scale = std::max(static_cast<float>(height), 1.f) / kReferenceHeight;
    return std::exp2(std::round(std::log2(scale) * 2.f) / 2.f);
}

// The caller owns the shader returned. On failure the shader is deleted before the exception
// leaves, and the log in the message is cut to the array's size.
GLuint Compile(GLenum kind, const std::string& source, const fs::path& file) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("The shader {} does not compile: {}", file.string(), log.data()));
    }
    return shader;
}

// The effects pass is built with a line for each effect that is on, in this order of ScreenEffects' fields.
constexpr std::array<std::string_view, 6> kEffectNames{"BLUR", "BLOOM", "SURGE", "GLITCH", "CRT", "EYELIDS"};

// The order has to match kEffectNames: an index here is also the effect's bit in EffectsPass and,
// plus two, its place among the uniforms.
std::array<float, 6> Strengths(const ScreenEffects& effects) {
    return {effects.Blur, effects.Bloom, effects.Surge, effects.Glitch, effects.Crt, effects.Eyelids};
}

// Defines go right after the first line, which must stay the #version line.
std::string WithDefines(const std::string& source, const std::vector<std::string_view>& defines) {
    if (defines.empty())
        return source;
    // With BLUR on, "#define WITH_BLUR" lands between the first line and the second.
    const std::size_t lineEnd = source.find('\n');
    std::string text = source.substr(0, lineEnd == std::string::npos ? source.size() : lineEnd + 1);
    for (const std::string_view define : defines)
        text += fmt::format("#define WITH_{}\n", define);
    if (lineEnd != std::string::npos)
        text += source.substr(lineEnd + 1);
    return text;
}

// The defines reach only the fragment shader. Throws when a file is missing or when compiling or
// linking fails; otherwise the caller owns the program.
GLuint Link(const fs::path& folder, std::string_view vertexName, std::string_view fragmentName,
            const std::vector<std::string_view>& defines = {}) {
    const auto read = [&](std::string_view name) {
        const fs::path file = folder / name;
        auto text = ReadFile(file);
        if (!text)
            throw std::runtime_error("There is no shader " + file.string());
        return std::pair{std::move(*text), file};
    };
    const auto [vertexText, vertexFile] = read(vertexName);
    const auto [fragmentSource, fragmentFile] = read(fragmentName);
    const std::string fragmentText = WithDefines(fragmentSource, defines);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, vertexFile);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, fragmentFile);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL lets it go together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        throw std::runtime_error(fmt::format("The shaders {} and {} do not link", vertexName, fragmentName));
    }
    return program;
}

bool AnyEffect(const ScreenEffects& effects) {
    return std::ranges::any_of(Strengths(effects), [](float strength) { return strength > 0.f; });
}

// The blending set in OnBeginFrame expects colours already multiplied by their alpha. Adding 127
// rounds to the nearest value: 150 at alpha 100 is 58.8 and becomes 59, where plain division would
// give 58.
void Premultiply(Image& image) {
    for (std::size_t at = 0; at < image.Pixels.size(); at += 4) {
        const unsigned alpha = image.Pixels[at + 3];
        for (std::size_t channel = 0; channel < 3; ++channel)
            image.Pixels[at + channel] = static_cast<std::uint8_t>((image.Pixels[at + channel] * alpha + 127) / 255);
    }
}

// A skyline over the page: each picture goes where it sits lowest, leftmost among equals, so that pictures of every
// height pack tightly together.
class Skyline {
public:
    // An empty page is one segment at height 0 across the full width. From then on the segments
    // run from left to right and cover that width without gaps.
    explicit Skyline(Vec2Int size) : _size(size), _segments{{0, 0, size.x}} {}

    // Tries the left end of each segment; the strict comparison keeps the leftmost of equal
    // places. After a white block of 4 with its padding, the segment from 0 to 5 is at height 5
    // and the rest at 0, so a 10 by 10 picture goes to (5, 0), not (0, 5). Returns nothing, and
    // leaves the skyline as it was, when the picture does not fit.
    std::optional<Vec2Int> Place(Vec2Int size) {
        const Vec2Int padded{size.x + kPadding, size.y + kPadding};
        std::optional<Vec2Int> best;
        for (const Segment& segment : _segments) {
            const std::optional<int> y = RestingHeight(segment.x, padded.x);
            if (y && *y + padded.y <= _size.y && (!best || *y < best->y))
                best = Vec2Int{segment.x, *y};
        }
        if (best)
            Raise(best->x, padded.x, best->y + padded.y);
        return best;
    }

    // Takes the page's first corner without a search, so it belongs on a fresh skyline, before any
    // Place.
    void Reserve(Vec2Int size) { Raise(0, size.x + kPadding, size.y + kPadding); }

private:
    struct Segment {
        int x;
        int y;
        int width;
    };

    // Where a picture this wide would rest with its left edge at x; nothing when it runs off the page.
    std::optional<int> RestingHeight(int x, int width) const {
        if (x + width > _size.x)
            return std::nullopt;
        // The tallest segment under the picture's span is what it rests on.
        int y = 0;
        for (const Segment& segment : _segments)
            if (segment.x < x + width && segment.x + segment.width > x)
                y = std::max(y, segment.y);
        return y;
    }

    // Rebuilds the segments with the span from x raised to `top`. On a page 100 wide and still
    // empty, raising 30 from x = 20 to height 40 leaves 0 to 20 at 0, 20 to 50 at 40, and 50 to
    // 100 at 0.
    void Raise(int x, int width, int top) {
        std::vector<Segment> raised;
        raised.reserve(_segments.size() + 2);
        for (const Segment& segment : _segments) {
            const int end = segment.x + segment.width;
            if (end <= x || segment.x >= x + width) {
                raised.push_back(segment);
                continue;
            }
            if (segment.x < x)
                raised.push_back({segment.x, segment.y, x - segment.x});
            // Of the segments that meet the span, just one starts at or before x, so the raised
            // piece is added once.
            if (segment.x <= x)
                raised.push_back({x, top, width});
            if (end > x + width)
                raised.push_back({x + width, segment.y, end - (x + width)});
        }
        // Neighbours at one height become one, so that the skyline stays short.
        _segments.clear();
        for (const Segment& segment : raised)
            if (!_segments.empty() && _segments.back().y == segment.y)
                _segments.back().width += segment.width;
            else
                _segments.push_back(segment);
    }

    Vec2Int _size;
    std::vector<Segment> _segments;
};

// The epoch names the page in the sprite sources' slots. 0 is no page: nextEpoch starts at 1, and
// FindPage turns 0 away.
struct Page {
    GLuint texture = 0;
    Vec2Int size;
    std::uint32_t epoch = 0;
    Skyline skyline{{}};
};

// A colour texture with a framebuffer around it.
struct Target {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    Vec2Int size;
    bool mipmapped = false;

    // Does nothing when the target already fits. Otherwise it leaves the new texture and
    // framebuffer bound, so callers bind what they need afterwards.
    void Make(Vec2Int wanted, bool withMipmaps) {
        if (framebuffer && size == wanted && mipmapped == withMipmaps)
            return;
        // Storage from glTexStorage2D cannot be resized, so another size or another set of mipmaps
        // needs a new texture.
        Drop();
        size = wanted;
        mipmapped = withMipmaps;
        // A full chain down to one pixel: for 1920 by 1080, log2 of 1920 is 10.9, which gives 1 +
        // 10 = 11 levels.
        const int levels =
            withMipmaps ? 1 + static_cast<int>(std::floor(std::log2(std::max(std::max(size.x, size.y), 1)))) : 1;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, size.x, size.y);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, withMipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("The graphics driver cannot draw into a texture");
    }

    // The names go back to 0, so a second call does nothing and the next Make starts afresh.
    void Drop() {
        if (framebuffer)
            glDeleteFramebuffers(1, &framebuffer);
        if (texture)
            glDeleteTextures(1, &texture);
        framebuffer = texture = 0;
    }
};

class GlRenderer final : public Renderer {
public:
    GlRenderer(const fs::path& shaderFolder, bool intoMemory) : _shaderFolder(shaderFolder), _intoMemory(intoMemory) {
        _spriteProgram = Link(shaderFolder, "sprite.vert", "sprite.frag");
        _spriteScreen = glGetUniformLocation(_spriteProgram, "uScreen");
        // glUniform sets values on the program in use, so this comes first. The value stays with
        // the program for later frames.
        glUseProgram(_spriteProgram);
        glUniform1i(glGetUniformLocation(_spriteProgram, "uAtlas"), 0);

        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        _pageSide = std::min(kPageSide, static_cast<int>(largest));

        glGenVertexArrays(1, &_vertexArray);
        glBindVertexArray(_vertexArray);
        glGenBuffers(1, &_vertexBuffer);
        // Nothing binds another array buffer afterwards: Submit and DrawKeptBare refill this one
        // without binding it again, and the attribute pointers refer to whichever is bound when
        // they are set.
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
        for (GLuint index = 0; index < 4; ++index)
            glEnableVertexAttribArray(index);
        PointAttributesAt(0);

        // Two triangles to a quad, sharing the diagonal from corner 0 to corner 2: quad 1 gets 4,
        // 5, 6, 4, 6, 7. The last of the 16384 quads ends at index 65535, the largest that 16 bits
        // hold.
        std::vector<std::uint16_t> indices(kMaxQuads * 6);
        for (std::size_t quad = 0; quad < kMaxQuads; ++quad)
            for (std::size_t corner = 0; corner < 6; ++corner)
                indices[quad * 6 + corner] =
                    static_cast<std::uint16_t>(quad * 4 + std::array{0, 1, 2, 0, 2, 3}[corner]);
        glGenBuffers(1, &_indexBuffer);
        // The index buffer's binding is part of the vertex array's state, so it is made while that
        // array is bound and comes back with it at each frame.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint16_t), indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        _quads.reserve(kMaxQuads * 4);
    }

    ~GlRenderer() override {
        ClearPages();
        _output.Drop();
        _scene.Drop();
        _glow.Drop();
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteProgram(_spriteProgram);
        for (const EffectsProgram& pass : _effectsPasses)
            glDeleteProgram(pass.program);
        glDeleteProgram(_glowPass.program);
    }

    // GL's rows start at the bottom and the image's at the top, so the rows are copied in reverse.
    // The frame holds premultiplied colours, which are then divided by their alpha again.
    Image ReadPixels() override {
        Image image(_frameSize);
        if (_frameSize.x <= 0 || _frameSize.y <= 0)
            return image;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFramebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint8_t> upsideDown(image.Pixels.size());
        glReadPixels(0, 0, _frameSize.x, _frameSize.y, GL_RGBA, GL_UNSIGNED_BYTE, upsideDown.data());
        const std::size_t row = static_cast<std::size_t>(_frameSize.x) * 4;
        for (int y = 0; y < _frameSize.y; ++y)
            std::copy_n(&upsideDown[(_frameSize.y - 1 - y) * row], row, image.At(0, y));
        // Alpha 0 cannot be divided by and 255 changes nothing, so both are skipped. A stored 59
        // at alpha 100 gives (59 * 255 + 50) / 100 = 150; the minimum holds a channel that is
        // larger than its alpha.
        for (std::size_t at = 0; at < image.Pixels.size(); at += 4)
            if (const unsigned alpha = image.Pixels[at + 3]; alpha > 0 && alpha < 255)
                for (std::size_t channel = 0; channel < 3; ++channel)
                    image.Pixels[at + channel] = static_cast<std::uint8_t>(
                        std::min(255u, (image.Pixels[at + channel] * 255u + alpha / 2) / alpha));
        return image;
    }

    void Finish() override { glFinish(); }
    // The count of the last finished frame, not of the one being drawn.
    int DrawCalls() const override { return _lastDrawCalls; }

    // Turning it on throws away what an earlier spell kept. Turning it off leaves the kept quads
    // in place for DrawKeptBare.
    void KeepQuads(bool keep) {
        if (keep && !_keepQuads) {
            _kept.clear();
            _keptBatches.clear();
        }
        _keepQuads = keep;
    }

    // Draws the kept quads again without effects and waits until they are done. It uses the screen
    // size, blending and clear colour that the last frame set, and leaves DrawCalls as it was.
    void DrawKeptBare() {
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
        glViewport(0, 0, _frameSize.x, _frameSize.y);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(_spriteProgram);
        glBindVertexArray(_vertexArray);
        // The buffer is filled once, and each batch is one call with its own texture.
        const std::size_t quads = std::min(_kept.size() / 4, kMaxQuads);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), _kept.data(),
                     GL_STREAM_DRAW);
        std::size_t first = 0;
        for (const auto& [texture, count] : _keptBatches) {
            // One fill of the buffer holds kMaxQuads quads. The batch that crosses that limit is
            // shortened, and the loop ends at the next one.
            const std::size_t drawn = std::min(count, quads - first);
            if (drawn == 0)
                break;
            glBindTexture(GL_TEXTURE_2D, texture);
            PointAttributesAt(first * 4 * sizeof(Vertex));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(drawn * 6), GL_UNSIGNED_SHORT, nullptr);
            first += drawn;
        }
        glBindVertexArray(0);
        glFinish();
    }

protected:
    // Returns where the sprite's picture lies on its page, in fractions of the page, and makes
    // that page the bound one. An empty rectangle means that the picture could not be made. Use
    // may send the waiting quads but does not clear pages, so the rectangle still holds
    // afterwards.
    Rect Bind(const Sprite& sprite, float scale) override {
        const SpriteSource& source = *sprite.Source();
        const int wanted = source.IsDrawing() ? LevelFor(source, scale) : SpriteSource::kNativeLevel;
        // A rendition one step sharper or softer serves too, so that a sprite that pops or squashes across a step
        // is not rasterised again in the middle of its motion.
        for (const int level : {wanted, wanted + 1, wanted - 1}) {
            // A bitmap has only its native level, so its neighbours are not tried.
            if (level < 0 || level >= SpriteSource::kLevelCount || (!source.IsDrawing() && level != wanted))
                continue;
            if (Page* page = FindPage(source.Slots[level].Epoch)) {
                Use(*page);
                return source.Slots[level].Texels;
            }
        }
        Page* page = Upload(source, wanted);
        if (!page)
            return {};
        Use(*page);
        return source.Slots[wanted].Texels;
    }

    // Whichever page is bound will do, since each has a white block, so a plain shape does not
    // break the batch. The point returned is the middle of the block, where linear filtering reads
    // nothing but white.
    Vec2 BindWhite() override {
        if (!_bound)
            Use(_pages.empty() ? NewPage({_pageSide, _pageSide}) : *_pages.front());
        FlushIfFull();
        return Vec2{kWhiteSide / 2.f, kWhiteSide / 2.f} / _bound->size.ToVec2();
    }

    void OnBeginFrame(Vec2Int size, Color background) override {
        // At least one pixel each way, because a texture cannot be made with a side of 0.
        _frameSize = {std::max(size.x, 1), std::max(size.y, 1)};
        _drawCalls = 0;
        if (_keepQuads) {
            _kept.clear();
            _keptBatches.clear();
        }
        // The renditions on the pages were rasterised for the old scale. Clearing the pages leaves
        // their epochs unmatched, so each sprite is uploaded again when it is next drawn.
        if (const float bucket = ScaleBucket(_frameSize.y); bucket != _bucket) {
            _bucket = bucket;
            ClearPages();
        }
        if (_intoMemory)
            _output.Make(_frameSize, false);
        // A frame is drawn straight where it is shown unless the last one needed the effects.
        _intoScene = _effectsWereOn;
        if (_intoScene)
            _scene.Make(_frameSize, true);
        glBindFramebuffer(GL_FRAMEBUFFER, _intoScene ? _scene.framebuffer : OutputFramebuffer());
        glViewport(0, 0, _frameSize.x, _frameSize.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        // For premultiplied colours; the background is multiplied by its alpha below for the same
        // reason.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(background.r * background.a, background.g * background.a, background.b * background.a,
                     background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(_spriteProgram);
        glUniform2f(_spriteScreen, static_cast<float>(_frameSize.x), static_cast<float>(_frameSize.y));
        glBindVertexArray(_vertexArray);
        glActiveTexture(GL_TEXTURE0);
        _bound = nullptr;
        _batches.clear();
        _batchStart = 0;
    }

    void OnEndFrame(const ScreenEffects& effects) override {
        Submit();
        // With effects off and the sprites drawn straight to the output, nothing more is needed.
        // If this frame went into the scene texture but the effects are now off, the scene is
        // copied out unchanged.
        const bool effectsOn = AnyEffect(effects);
        if (effectsOn || _intoScene) {
            if (!_intoScene) {
                // The effects came on during this frame: pick up what was drawn.
                _scene.Make(_frameSize, true);
                Blit(OutputFramebuffer(), _scene.framebuffer);
            }
            if (effectsOn)
                DrawEffects(effects);
            else
                Blit(_scene.framebuffer, OutputFramebuffer());
        }
        _effectsWereOn = effectsOn;
        // The scene and glow textures are kept only while effects are on, and are made again when
        // these return.
        if (!effectsOn && _scene.framebuffer) {
            _scene.Drop();
            _glow.Drop();
        }
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
        _lastDrawCalls = _drawCalls;
    }

private:
    GLuint OutputFramebuffer() const { return _intoMemory ? _output.framebuffer : 0; }

    // Each level doubles the one below it. At a bucket of 1, a scale of 1 gives the native level
    // and a scale of 3 gives log2 of 3 = 1.58, so two levels above it, within the range there is.
    // A frame must have begun first, because _bucket starts at 0 and is divided by here.
    int LevelFor(const SpriteSource& source, float scale) const {
        const float ratio = std::max(scale, 1e-4f) / _bucket;
        int level =
            std::clamp(SpriteSource::kNativeLevel + RoundToInt(std::log2(ratio)), 0, SpriteSource::kLevelCount - 1);
        // A drawing larger than a page is rasterised smaller.
        while (level > 0 && std::max(source.Size.x, source.Size.y) * LevelScale(level) > _pageSide - 2 * kPadding)
            --level;
        return level;
    }

    // Pixels for one unit of the source's size: at a bucket of 0.71, the native level gives 0.71
    // and the next one 1.41.
    float LevelScale(int level) const {
        return _bucket * std::exp2(static_cast<float>(level - SpriteSource::kNativeLevel));
    }

    Page* FindPage(std::uint32_t epoch) {
        if (epoch == 0)
            return nullptr;
        if (_bound && _bound->epoch == epoch)
            return _bound;
        for (const auto& page : _pages)
            if (page->epoch == epoch)
                return page.get();
        return nullptr;
    }

    // Makes the picture's pixels, finds them a place and records it in the source's slot. On
    // failure the slot stays as it was, so the next Bind tries again.
    Page* Upload(const SpriteSource& source, int level) {
        std::optional<Image> pixels;
        if (source.IsDrawing()) {
            const Vec2 size = source.Size * LevelScale(level);
            const Vec2Int wanted{std::max(1, RoundToInt(size.x)), std::max(1, RoundToInt(size.y))};
            const auto text = ReadFile(source.SvgFile);
            pixels = text ? RasteriseSvg(*text, wanted) : std::nullopt;
            if (!pixels) {
                Log::Error("Cannot draw " + source.SvgFile.string());
                return nullptr;
            }
        } else {
            // A copy, because Premultiply changes the pixels in place and the source's bitmap must
            // keep its own colours for later uploads.
            pixels = source.Bitmap;
        }
        if (pixels->Size.x <= 0 || pixels->Size.y <= 0)
            return nullptr;
        Premultiply(*pixels);
        // The quads waiting to be drawn do not read the new texels, so the batch goes on.
        auto [page, corner] = Place(pixels->Size);
        // This changes GL's binding but not _bound, which does no harm to the open batch: Submit
        // binds each batch's texture itself.
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, pixels->Size.x, pixels->Size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels->Pixels.data());
        const Vec2 pageSize = page->size.ToVec2();
        // Recorded together, so that the texels count only while a page with this epoch exists. A
        // 100 by 50 picture at (5, 0) on a page of 4096 runs from 5 / 4096 to 105 / 4096 across.
        source.Slots[level] = {{corner.ToVec2() / pageSize, (corner + pixels->Size).ToVec2() / pageSize}, page->epoch};
        return page;
    }

    std::pair<Page*, Vec2Int> Place(Vec2Int size) {
        // Every rendition shares the pages, so that sprites drawn at different sizes still batch together.
        for (const auto& page : _pages)
            if (const auto corner = page->skyline.Place(size))
                return {page.get(), *corner};
        // The order matters: the batches name their textures, which ClearPages deletes. Afterwards
        // no page is bound, and a sprite drawn earlier in the frame is uploaded again if it
        // returns.
        if (_pages.size() >= kMaxPages) {
            // What was drawn so far this frame goes out while its pages still stand; the rest finds new places.
            Submit();
            ClearPages();
        }
        // A bitmap wider or higher than a page gets a larger page: 5000 pixels ask for 5006, which
        // is 5 for the white block with its padding and 1 for the picture's own padding. The first
        // Place on such a page therefore finds room.
        const Vec2Int side{std::max(_pageSide, size.x + kWhiteSide + 2), std::max(_pageSide, size.y + kWhiteSide + 2)};
        Page& page = NewPage(side);
        const auto corner = page.skyline.Place(size);
        return {&page, corner.value_or(Vec2Int{kWhiteSide + kPadding, 0})};
    }

    // Leaves the new texture bound in GL but does not touch _bound; that is left to Use. The pages
    // live on the heap, so the reference holds while _pages grows.
    Page& NewPage(Vec2Int size) {
        auto page = std::make_unique<Page>();
        page->size = size;
        page->epoch = nextEpoch++;
        page->skyline = Skyline(size);
        page->skyline.Reserve({kWhiteSide, kWhiteSide});
        glGenTextures(1, &page->texture);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Clear, so that the padding between pictures is transparent.
        const std::vector<std::uint8_t> clear(static_cast<std::size_t>(size.x) * 4 * 64, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // New storage has undefined content. It is cleared in strips of 64 rows, so a page of 4096
        // takes a buffer of 1 MB instead of 64; the last strip may be shorter.
        for (int y = 0; y < size.y; y += 64)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size.x, std::min(64, size.y - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            clear.data());
        const std::vector<std::uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSide, kWhiteSide, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        return *_pages.emplace_back(std::move(page));
    }

    // Quads still waiting must be submitted before this. _bound points into _pages, so it is
    // forgotten first.
    void ClearPages() {
        _bound = nullptr;
        for (const auto& page : _pages)
            glDeleteTextures(1, &page->texture);
        _pages.clear();
    }

    void Use(Page& page) {
        if (_bound != &page) {
            // The waiting quads belong to the old page, so their batch is closed while _bound
            // still names it.
            EndBatch();
            _bound = &page;
        }
        FlushIfFull();
    }

    // Called before a caller adds its quads, so that these stay within one upload. With 16384
    // quads to a buffer and 64 kept free, it sends once more than 16320 are waiting. The page
    // stays bound.
    void FlushIfFull() {
        if (_quads.size() / 4 + kMostQuadsInOneCall > kMaxQuads)
            Submit();
    }

    // Closes the run of quads added since the last batch. Ten quads on one page and then five on
    // another become the ranges from 0 with 10 and from 10 with 5. An empty run leaves no batch
    // behind.
    void EndBatch() {
        const std::size_t end = _quads.size() / 4;
        if (end > _batchStart && _bound)
            _batches.push_back({_bound->texture, _batchStart, end - _batchStart});
        _batchStart = end;
    }

    // The frame's quads are sent in one upload and drawn batch by batch at the end, so that no upload waits for the
    // drawing of an earlier batch: a software driver finishes everything queued before it changes a buffer.
    void Submit() {
        EndBatch();
        if (!_batches.empty()) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quads.size() * sizeof(Vertex)), _quads.data(),
                         GL_STREAM_DRAW);
            for (const Batch& batch : _batches) {
                glBindTexture(GL_TEXTURE_2D, batch.texture);
                // ES 3.0 cannot add an offset to the indices of a call, so the attributes are
                // pointed at the batch's first vertex and the indices start from 0 each time.
                PointAttributesAt(batch.first * 4 * sizeof(Vertex));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count * 6), GL_UNSIGNED_SHORT, nullptr);
                ++_drawCalls;
            }
            // Added to what is there, since a frame can submit more than once; OnBeginFrame starts
            // the collection again.
            if (_keepQuads) {
                for (const Batch& batch : _batches)
                    _keptBatches.emplace_back(batch.texture, batch.count);
                _kept.insert(_kept.end(), _quads.begin(), _quads.end());
            }
        }
        _batches.clear();
        _quads.clear();
        _batchStart = 0;
    }

    // Needs the vertex array and its buffer bound. The numbers 0 to 3 are the attribute locations
    // of the sprite shader. The two colours are bytes that the shader receives as 0 to 1.
    void PointAttributesAt(std::size_t start) {
        const auto attribute = [start](GLuint index, GLint count, GLenum type, bool normalised, std::size_t offset) {
            glVertexAttribPointer(index, count, type, normalised ? GL_TRUE : GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(start + offset));
        };
        attribute(0, 2, GL_FLOAT, false, offsetof(Vertex, Position));
        attribute(1, 2, GL_FLOAT, false, offsetof(Vertex, Texel));
        attribute(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, Tint));
        attribute(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, Glow));
    }

    // Copies the whole frame between targets of the same size, pixel for pixel. It counts as a
    // draw call.
    void Blit(GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, _frameSize.x, _frameSize.y, 0, 0, _frameSize.x, _frameSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        ++_drawCalls;
    }

    void DrawEffects(const ScreenEffects& effects) {
        glBindTexture(GL_TEXTURE_2D, _scene.texture);
        // The smaller levels are made from the scene just drawn, and before DrawGlow, which reads
        // the same texture.
        if (effects.Blur > 0.f || effects.Bloom > 0.f)
            glGenerateMipmap(GL_TEXTURE_2D);
        // The passes write finished pixels over their target, so nothing may be blended with what
        // lies there. It is enabled again at the end for the sprites.
        glDisable(GL_BLEND);
        if (effects.Bloom > 0.f)
            DrawGlow();
        else
            _glow.Drop();
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
        glViewport(0, 0, _frameSize.x, _frameSize.y);
        const std::array strengths = Strengths(effects);
        // One bit for each effect above 0: blur and glitch together give 1 + 8 = 9, which picks
        // the program built with just those two.
        unsigned on = 0;
        for (std::size_t index = 0; index < strengths.size(); ++index)
            on |= strengths[index] > 0.f ? 1u << index : 0u;
        const EffectsProgram& pass = EffectsPass(on);
        glUseProgram(pass.program);
        glUniform2f(pass.uniforms[0], static_cast<float>(_frameSize.x), static_cast<float>(_frameSize.y));
        // Wrapped before it becomes a float, which would otherwise grow coarse: after 100000
        // seconds its steps are about 0.008 seconds, while below 1000 they stay under 0.0001.
        glUniform1f(pass.uniforms[1], static_cast<float>(std::fmod(Time::RealNow(), 1000.)));
        for (std::size_t index = 0; index < strengths.size(); ++index)
            glUniform1f(pass.uniforms[index + 2], Clamp01(strengths[index]));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_drawCalls;
        glEnable(GL_BLEND);
        // The next frame's DrawGlow draws into this texture, and GL does not allow one to be read
        // and drawn into at once, so it is taken off its unit.
        if (_glow.texture) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }
        _bound = nullptr;
    }

    // The bloom's glow is so soft that a quarter of the size in each direction loses nothing of it, and the full
    // pass then reads it once a pixel instead of gathering it there.
    void DrawGlow() {
        // Rounded up, so that a few leftover pixels still count: 1920 by 1080 becomes 480 by 270,
        // and a width of 5 becomes 2.
        const Vec2Int size{std::max(1, (_frameSize.x + 3) / 4), std::max(1, (_frameSize.y + 3) / 4)};
        _glow.Make(size, false);
        // Making the target binds its texture; the pass reads the scene.
        glBindTexture(GL_TEXTURE_2D, _scene.texture);
        glBindFramebuffer(GL_FRAMEBUFFER, _glow.framebuffer);
        glViewport(0, 0, size.x, size.y);
        if (!_glowPass.program)
            _glowPass = BuildEffectsProgram({"GLOW_PASS"});
        glUseProgram(_glowPass.program);
        // The pass is told the size of the full frame, although its viewport is the smaller one.
        glUniform2f(_glowPass.uniforms[0], static_cast<float>(_frameSize.x), static_cast<float>(_frameSize.y));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_drawCalls;
        // The glow stays on unit 1 for the effects pass to read. Unit 0 is made active again,
        // because the binds elsewhere count on it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _glow.texture);
        glActiveTexture(GL_TEXTURE0);
    }

    struct EffectsProgram {
        GLuint program = 0;
        std::array<GLint, 8> uniforms{};
    };

    // Built on first use for each set of effects that is on, one bit each in the order of kEffectNames.
    const EffectsProgram& EffectsPass(unsigned on) {
        // The array has a place for each combination of the effects and does not grow, so the
        // reference returned stays good.
        EffectsProgram& pass = _effectsPasses[on];
        if (pass.program)
            return pass;
        std::vector<std::string_view> defines;
        for (std::size_t index = 0; index < kEffectNames.size(); ++index)
            if (on & (1u << index))
                defines.push_back(kEffectNames[index]);
        return pass = BuildEffectsProgram(defines);
    }

    // Leaves the new program in use. The scene is read from unit 0 and the glow from unit 1, which
    // is where DrawEffects and DrawGlow bind them.
    EffectsProgram BuildEffectsProgram(const std::vector<std::string_view>& defines) {
        EffectsProgram pass;
        pass.program = Link(_shaderFolder, "screen.vert", "effects.frag", defines);
        glUseProgram(pass.program);
        glUniform1i(glGetUniformLocation(pass.program, "uScene"), 0);
        glUniform1i(glGetUniformLocation(pass.program, "uGlow"), 1);
        // DrawEffects sets these by position: size, time, then the strengths in the order of
        // kEffectNames. A uniform that this build of the shader lacks gets -1, and GL ignores
        // values set there.
        const std::array names{"uScreen", "uTime", "uBlur", "uBloom", "uSurge", "uGlitch", "uCrt", "uEyelids"};
        for (std::size_t index = 0; index < names.size(); ++index)
            pass.uniforms[index] = glGetUniformLocation(pass.program, names[index]);
        return pass;
    }

    fs::path _shaderFolder;
    bool _intoMemory;
    GLuint _spriteProgram = 0;
    GLint _spriteScreen = -1;
    // Six effects make 64 sets; a program of 0 is one not built yet.
    std::array<EffectsProgram, 1u << kEffectNames.size()> _effectsPasses{};
    EffectsProgram _glowPass;
    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    int _pageSide = kPageSide;
    // Starts at a value that ScaleBucket does not return, so the first frame always sets it.
    float _bucket = 0.f;
    std::vector<std::unique_ptr<Page>> _pages;
    // Null or one of _pages: the page that the quads now being added belong to.
    Page* _bound = nullptr;
    // Made only when drawing into memory; otherwise the output is the window's own framebuffer, 0.
    Target _output;
    Target _scene;
    Target _glow;
    Vec2Int _frameSize;
    // Whether this frame's sprites go into _scene. It is settled when the frame begins, from
    // whether the last one had effects.
    bool _intoScene = false;
    bool _effectsWereOn = false;
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
    struct Batch {
        GLuint texture;
        std::size_t first;
        std::size_t count;
    };
    // Of this frame, not yet sent; counted in quads.
    std::vector<Batch> _batches;
    // The first quad that is not yet part of a batch.
    std::size_t _batchStart = 0;
    bool _keepQuads = false;
    std::vector<Vertex> _kept;
    // Each batch's texture and its number of quads.
    std::vector<std::pair<GLuint, std::size_t>> _keptBatches;
};

} // namespace

// Needs a current context on the calling thread, and throws when a shader cannot be read, compiled
// or linked.
std::unique_ptr<Renderer> MakeGlRenderer(const fs::path& shaderFolder, bool intoMemory) {
    return std::make_unique<GlRenderer>(shaderFolder, intoMemory);
}

// A renderer of another kind is left as it is.
void KeepQuads(Renderer& renderer, bool keep) {
    if (auto* gl = dynamic_cast<GlRenderer*>(&renderer))
        gl->KeepQuads(keep);
}

// Returns false, with nothing drawn, when the renderer is not this one.
bool DrawKeptQuadsBare(Renderer& renderer) {
    auto* gl = dynamic_cast<GlRenderer*>(&renderer);
    if (gl)
        gl->DrawKeptBare();
    return gl != nullptr;
}

} // namespace velmora
