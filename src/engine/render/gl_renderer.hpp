// The renderer on OpenGL ES 3.0: sprites packed into atlas pages, drawn in as few batches as the pages allow.
#pragma once

#include "engine/render/renderer.hpp"

#include <filesystem>
#include <memory>

namespace velmora {

// Needs a current GL context, which must outlive it. Into memory it draws into a framebuffer of its own, which
// ReadPixels reads; otherwise into the window's.
std::unique_ptr<Renderer> MakeGlRenderer(const std::filesystem::path& shaderFolder, bool intoMemory);

} // namespace velmora
