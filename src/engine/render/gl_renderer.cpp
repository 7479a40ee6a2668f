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
constexpr int kPageSide = 2048;
constexpr int kWhiteSide = 4;
constexpr int kPadding = 1;
// Beyond this the pages are all cleared and refilled with what is drawn next.
constexpr std::size_t kMaxPages = 10;
// The indices are 16-bit.
constexpr std::size_t kMaxQuads = 65536 / 4;
constexpr std::size_t kMostQuadsInOneCall = 64;

// Across renderers, so that a slot from an earlier one is never taken for a live one.
std::atomic<std::uint32_t> nextEpoch{1};

float ScaleBucket(int height) {
    const float scale = std::max(static_cast<float>(height), 1.f) / kReferenceHeight;
    return std::exp2(std::round(std::log2(scale) * 2.f) / 2.f);
}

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

GLuint Link(const fs::path& folder, std::string_view vertexName, std::string_view fragmentName) {
    const auto read = [&](std::string_view name) {
        const fs::path file = folder / name;
        auto text = ReadFile(file);
        if (!text)
            throw std::runtime_error("There is no shader " + file.string());
        return std::pair{std::move(*text), file};
    };
    const auto [vertexText, vertexFile] = read(vertexName);
    const auto [fragmentText, fragmentFile] = read(fragmentName);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexText, vertexFile);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentText, fragmentFile);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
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
    return effects.Blur > 0.f || effects.Bloom > 0.f || effects.Surge > 0.f || effects.Glitch > 0.f ||
           effects.Crt > 0.f || effects.Eyelids > 0.f;
}

void Premultiply(Image& image) {
    for (std::size_t at = 0; at < image.Pixels.size(); at += 4) {
        const unsigned alpha = image.Pixels[at + 3];
        for (std::size_t channel = 0; channel < 3; ++channel)
            image.Pixels[at + channel] = static_cast<std::uint8_t>((image.Pixels[at + channel] * alpha + 127) / 255);
    }
}

// Shelves of rows, each as tall as the first picture put on it.
class Shelves {
public:
    explicit Shelves(Vec2Int size) : _size(size) {}

    std::optional<Vec2Int> Place(Vec2Int size) {
        const Vec2Int padded{size.x + kPadding, size.y + kPadding};
        Shelf* best = nullptr;
        for (Shelf& shelf : _shelves)
            if (shelf.height >= padded.y && shelf.height <= padded.y * 3 / 2 + 2 && shelf.used + padded.x <= _size.x &&
                (!best || shelf.height < best->height))
                best = &shelf;
        if (!best) {
            if (_top + padded.y > _size.y || padded.x > _size.x)
                return std::nullopt;
            best = &_shelves.emplace_back(Shelf{_top, padded.y, 0});
            _top += padded.y;
        }
        const Vec2Int corner{best->used, best->y};
        best->used += padded.x;
        return corner;
    }

    void Reserve(Vec2Int size) {
        _shelves.push_back({0, size.y + kPadding, size.x + kPadding}), _top = size.y + kPadding;
    }

private:
    struct Shelf {
        int y;
        int height;
        int used;
    };

    Vec2Int _size;
    std::vector<Shelf> _shelves;
    int _top = 0;
};

struct Page {
    GLuint texture = 0;
    Vec2Int size;
    std::uint32_t epoch = 0;
    Shelves shelves{{}};
};

// A colour texture with a framebuffer around it.
struct Target {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    Vec2Int size;
    bool mipmapped = false;

    void Make(Vec2Int wanted, bool withMipmaps) {
        if (framebuffer && size == wanted && mipmapped == withMipmaps)
            return;
        Drop();
        size = wanted;
        mipmapped = withMipmaps;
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
    GlRenderer(const fs::path& shaderFolder, bool intoMemory) : _intoMemory(intoMemory) {
        _spriteProgram = Link(shaderFolder, "sprite.vert", "sprite.frag");
        _effectsProgram = Link(shaderFolder, "screen.vert", "effects.frag");
        _spriteScreen = glGetUniformLocation(_spriteProgram, "uScreen");
        glUseProgram(_spriteProgram);
        glUniform1i(glGetUniformLocation(_spriteProgram, "uAtlas"), 0);
        glUseProgram(_effectsProgram);
        glUniform1i(glGetUniformLocation(_effectsProgram, "uScene"), 0);
        for (const char* name : {"uScreen", "uTime", "uBlur", "uBloom", "uSurge", "uGlitch", "uCrt", "uEyelids"})
            _effectUniforms.push_back(glGetUniformLocation(_effectsProgram, name));

        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        _pageSide = std::min(kPageSide, static_cast<int>(largest));

        glGenVertexArrays(1, &_vertexArray);
        glBindVertexArray(_vertexArray);
        glGenBuffers(1, &_vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
        for (GLuint index = 0; index < 4; ++index)
            glEnableVertexAttribArray(index);
        PointAttributesAt(0);

        std::vector<std::uint16_t> indices(kMaxQuads * 6);
        for (std::size_t quad = 0; quad < kMaxQuads; ++quad)
            for (std::size_t corner = 0; corner < 6; ++corner)
                indices[quad * 6 + corner] =
                    static_cast<std::uint16_t>(quad * 4 + std::array{0, 1, 2, 0, 2, 3}[corner]);
        glGenBuffers(1, &_indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint16_t), indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        _quads.reserve(kMaxQuads * 4);
    }

    ~GlRenderer() override {
        ClearPages();
        _output.Drop();
        _scene.Drop();
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteProgram(_spriteProgram);
        glDeleteProgram(_effectsProgram);
    }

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
        for (std::size_t at = 0; at < image.Pixels.size(); at += 4)
            if (const unsigned alpha = image.Pixels[at + 3]; alpha > 0 && alpha < 255)
                for (std::size_t channel = 0; channel < 3; ++channel)
                    image.Pixels[at + channel] = static_cast<std::uint8_t>(
                        std::min(255u, (image.Pixels[at + channel] * 255u + alpha / 2) / alpha));
        return image;
    }

    void Finish() override { glFinish(); }
    int DrawCalls() const override { return _lastDrawCalls; }

    void KeepQuads(bool keep) {
        if (keep && !_keepQuads)
            _kept.clear();
        _keepQuads = keep;
    }

    void DrawKeptBare() {
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
        glViewport(0, 0, _frameSize.x, _frameSize.y);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(_spriteProgram);
        glBindVertexArray(_vertexArray);
        glBindTexture(GL_TEXTURE_2D, _keptTexture);
        const std::size_t quads = std::min(_kept.size() / 4, kMaxQuads);
        glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), _kept.data());
        PointAttributesAt(0);
        _bufferUsed = quads * 4 * sizeof(Vertex);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
        glBindVertexArray(0);
        glFinish();
    }

protected:
    Rect Bind(const Sprite& sprite, float scale) override {
        const SpriteSource& source = *sprite.Source();
        const int wanted = source.IsDrawing() ? LevelFor(source, scale) : SpriteSource::kNativeLevel;
        // A rendition one step sharper or softer serves too, so that a sprite that pops or squashes across a step
        // is not rasterised again in the middle of its motion.
        for (const int level : {wanted, wanted + 1, wanted - 1}) {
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

    Vec2 BindWhite() override {
        if (!_bound)
            Use(_pages.empty() ? NewPage({_pageSide, _pageSide}) : *_pages.front());
        FlushIfFull();
        return Vec2{kWhiteSide / 2.f, kWhiteSide / 2.f} / _bound->size.ToVec2();
    }

    void OnBeginFrame(Vec2Int size, Color background) override {
        _frameSize = {std::max(size.x, 1), std::max(size.y, 1)};
        _drawCalls = 0;
        if (_keepQuads)
            _kept.clear();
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
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(background.r * background.a, background.g * background.a, background.b * background.a,
                     background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(_spriteProgram);
        glUniform2f(_spriteScreen, static_cast<float>(_frameSize.x), static_cast<float>(_frameSize.y));
        glBindVertexArray(_vertexArray);
        glActiveTexture(GL_TEXTURE0);
        _bound = nullptr;
    }

    void OnEndFrame(const ScreenEffects& effects) override {
        Flush();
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
        if (!effectsOn && _scene.framebuffer)
            _scene.Drop();
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
        _lastDrawCalls = _drawCalls;
    }

private:
    GLuint OutputFramebuffer() const { return _intoMemory ? _output.framebuffer : 0; }

    int LevelFor(const SpriteSource& source, float scale) const {
        const float ratio = std::max(scale, 1e-4f) / _bucket;
        int level =
            std::clamp(SpriteSource::kNativeLevel + RoundToInt(std::log2(ratio)), 0, SpriteSource::kLevelCount - 1);
        // A drawing larger than a page is rasterised smaller.
        while (level > 0 && std::max(source.Size.x, source.Size.y) * LevelScale(level) > _pageSide - 2 * kPadding)
            --level;
        return level;
    }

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
            pixels = source.Bitmap;
        }
        if (pixels->Size.x <= 0 || pixels->Size.y <= 0)
            return nullptr;
        Premultiply(*pixels);
        // The quads waiting to be drawn do not read the new texels, so the batch goes on.
        auto [page, corner] = Place(pixels->Size);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, pixels->Size.x, pixels->Size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels->Pixels.data());
        if (_bound)
            glBindTexture(GL_TEXTURE_2D, _bound->texture);
        const Vec2 pageSize = page->size.ToVec2();
        source.Slots[level] = {{corner.ToVec2() / pageSize, (corner + pixels->Size).ToVec2() / pageSize}, page->epoch};
        return page;
    }

    std::pair<Page*, Vec2Int> Place(Vec2Int size) {
        // Every rendition shares the pages, so that sprites drawn at different sizes still batch together.
        for (const auto& page : _pages)
            if (const auto corner = page->shelves.Place(size))
                return {page.get(), *corner};
        if (_pages.size() >= kMaxPages) {
            // Everything drawn so far this frame is already on its way; the rest finds new places.
            Flush();
            ClearPages();
        }
        const Vec2Int side{std::max(_pageSide, size.x + kWhiteSide + 2), std::max(_pageSide, size.y + kWhiteSide + 2)};
        Page& page = NewPage(side);
        const auto corner = page.shelves.Place(size);
        return {&page, corner.value_or(Vec2Int{kWhiteSide + kPadding, 0})};
    }

    Page& NewPage(Vec2Int size) {
        auto page = std::make_unique<Page>();
        page->size = size;
        page->epoch = nextEpoch++;
        page->shelves = Shelves(size);
        page->shelves.Reserve({kWhiteSide, kWhiteSide});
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
        for (int y = 0; y < size.y; y += 64)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size.x, std::min(64, size.y - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            clear.data());
        const std::vector<std::uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSide, kWhiteSide, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
        if (_bound)
            glBindTexture(GL_TEXTURE_2D, _bound->texture);
        return *_pages.emplace_back(std::move(page));
    }

    void ClearPages() {
        _bound = nullptr;
        for (const auto& page : _pages)
            glDeleteTextures(1, &page->texture);
        _pages.clear();
    }

    void Use(Page& page) {
        if (_bound != &page) {
            Flush();
            _bound = &page;
            glBindTexture(GL_TEXTURE_2D, page.texture);
        }
        FlushIfFull();
    }

    void FlushIfFull() {
        if (_quads.size() / 4 + kMostQuadsInOneCall > kMaxQuads)
            Flush();
    }

    void Flush() {
        if (_quads.empty())
            return;
        if (_keepQuads) {
            if (_kept.empty())
                _keptTexture = _bound ? _bound->texture : 0;
            _kept.insert(_kept.end(), _quads.begin(), _quads.end());
        }
        // Batches go one after another into the buffer, which is renewed only when full, so that no batch waits for
        // the one before it to be drawn.
        const std::size_t bytes = _quads.size() * sizeof(Vertex);
        if (_bufferUsed + bytes > kMaxQuads * 4 * sizeof(Vertex)) {
            glBufferData(GL_ARRAY_BUFFER, kMaxQuads * 4 * sizeof(Vertex), nullptr, GL_STREAM_DRAW);
            _bufferUsed = 0;
        }
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_bufferUsed), static_cast<GLsizeiptr>(bytes),
                        _quads.data());
        PointAttributesAt(_bufferUsed);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_quads.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
        _bufferUsed += bytes;
        ++_drawCalls;
        _quads.clear();
    }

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

    void Blit(GLuint from, GLuint to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, _frameSize.x, _frameSize.y, 0, 0, _frameSize.x, _frameSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        ++_drawCalls;
    }

    void DrawEffects(const ScreenEffects& effects) {
        glBindFramebuffer(GL_FRAMEBUFFER, OutputFramebuffer());
        glBindTexture(GL_TEXTURE_2D, _scene.texture);
        if (effects.Blur > 0.f || effects.Bloom > 0.f)
            glGenerateMipmap(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glUseProgram(_effectsProgram);
        glUniform2f(_effectUniforms[0], static_cast<float>(_frameSize.x), static_cast<float>(_frameSize.y));
        glUniform1f(_effectUniforms[1], static_cast<float>(std::fmod(Time::RealNow(), 1000.)));
        const std::array strengths{effects.Blur,   effects.Bloom, effects.Surge,
                                   effects.Glitch, effects.Crt,   effects.Eyelids};
        for (std::size_t index = 0; index < strengths.size(); ++index)
            glUniform1f(_effectUniforms[index + 2], Clamp01(strengths[index]));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_drawCalls;
        glEnable(GL_BLEND);
        _bound = nullptr;
    }

    bool _intoMemory;
    GLuint _spriteProgram = 0;
    GLuint _effectsProgram = 0;
    GLint _spriteScreen = -1;
    std::vector<GLint> _effectUniforms;
    GLuint _vertexArray = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    int _pageSide = kPageSide;
    float _bucket = 0.f;
    std::vector<std::unique_ptr<Page>> _pages;
    Page* _bound = nullptr;
    Target _output;
    Target _scene;
    Vec2Int _frameSize;
    bool _intoScene = false;
    bool _effectsWereOn = false;
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
    std::size_t _bufferUsed = 0;
    bool _keepQuads = false;
    std::vector<Vertex> _kept;
    GLuint _keptTexture = 0;
};

} // namespace

std::unique_ptr<Renderer> MakeGlRenderer(const fs::path& shaderFolder, bool intoMemory) {
    return std::make_unique<GlRenderer>(shaderFolder, intoMemory);
}

void KeepQuads(Renderer& renderer, bool keep) {
    if (auto* gl = dynamic_cast<GlRenderer*>(&renderer))
        gl->KeepQuads(keep);
}

bool DrawKeptQuadsBare(Renderer& renderer) {
    auto* gl = dynamic_cast<GlRenderer*>(&renderer);
    if (gl)
        gl->DrawKeptBare();
    return gl != nullptr;
}

} // namespace velmora
