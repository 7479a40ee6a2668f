// The renderer on OpenGL ES 3.0: sprites packed into atlas pages, drawn in as few batches as the pages allow.
#pragma once

#include "engine/render/renderer.hpp"

#include <filesystem>
#include <memory>

namespace velmora {

// Needs a current GL context, which must outlive it. Into memory it draws into a framebuffer of its own, which
// ReadPixels reads; otherwise into the window's.
std::unique_ptr<Renderer> MakeGlRenderer(const std::filesystem::path& shaderFolder, bool intoMemory);

// For the benchmark, which compares a frame with the least that GL could do with the same quads: while on, a GL
// renderer keeps a copy of every quad that it draws.
void KeepQuads(Renderer& renderer, bool keep);
// Clears the frame and draws the kept quads of the last frame from one buffer, a call for each batch with that batch's
// texture, and waits for it. False when the renderer is not a GL one.
bool DrawKeptQuadsBare(Renderer& renderer);

} // namespace velmora
