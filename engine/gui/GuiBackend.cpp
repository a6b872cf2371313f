/*
 * Ties ImGui's SDL2 and OpenGL3 backends to the lifetime of one object and passes frame starts,
 * draw data and chosen events on to them. The SDL2 half starts first and shuts down last.
 */
#include "engine/gui/GuiBackend.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

namespace engine {

GuiBackend::GuiBackend(SDL_Window* window, void* glContext) {
    if (!window) throw GuiBackendError("the GUI needs a window to draw in");
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext))
        throw GuiBackendError("the GUI's window backend did not start");
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        // The destructor does not run when a constructor throws, so the half that did start is
        // shut down here.
        ImGui_ImplSDL2_Shutdown();
        throw GuiBackendError("the GUI's OpenGL backend did not start (no OpenGL functions)");
    }
    // Shaders and the font texture now, so a frame that began before this still draws.
    ImGui_ImplOpenGL3_NewFrame();
}

GuiBackend::~GuiBackend() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
}

// Only the OpenGL half is told; display size, time and pointer are set in GuiContext::beginFrame.
void GuiBackend::newFrame() {
    ImGui_ImplOpenGL3_NewFrame();
}

void GuiBackend::draw(ImDrawData& data) {
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

bool GuiBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEWHEEL:
    case SDL_WINDOWEVENT:
        return ImGui_ImplSDL2_ProcessEvent(&event);
    default:
        return false;
    }
}

} // namespace engine
