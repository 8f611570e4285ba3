/*
 * Gives pixel tests one GLES 2 context per process, built on first use and kept until exit.
 * REQUIRE_GL asks available(), which constructs the singleton and makes its context current on the
 * calling thread. If a setup step fails, the context stays null and the macro fails the test.
 */
#pragma once
// A real GLES 2 context for pixel tests: SDL's offscreen driver (EGL on Mesa) with a hidden window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testgl {

class GlContext {
public:
    static bool available() { return instance()._context != nullptr; }

private:
    static GlContext& instance() {
        static GlContext ctx;
        return ctx;
    }
    GlContext() {
        // A driver already chosen in the environment wins over offscreen.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when creating the window and context, so they must be set
        // first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        _window = SDL_CreateWindow("filters", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) return;
        _context = SDL_GL_CreateContext(_window);
        if (_context) SDL_GL_MakeCurrent(_window, _context);
    }
    ~GlContext() {
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
    }
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

} // namespace testgl

// ASSERT_TRUE returns from the enclosing function, so use this directly in a test body or another
// void function.
#define REQUIRE_GL()                                                                                      \
    do {                                                                                                  \
        ASSERT_TRUE(testgl::GlContext::available()) << "no GLES context (SDL_VIDEODRIVER=offscreen)";           \
    } while (0)
