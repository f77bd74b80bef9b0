/*
 * Runs Dear ImGui inside the game's frame. ProcessEvent forwards SDL events and tells the caller
 * whether to keep them from the game, using capture flags saved by the latest Render. Render opens
 * a GUI frame in the game screen's pixels, calls the components' OnGUI, adds the debug overlay,
 * then draws and counts the result. Until Init succeeds, ProcessEvent, Render and the destructor
 * do nothing.
 */
#include "engine/render/gl/ImGuiLayer.h"

#include "engine/render/ImmediateGui.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GlApi.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cfloat>
#include <fstream>
#include <imgui.h>

namespace engine::gl {

ImGuiLayer::~ImGuiLayer() {
    if (m_ready) {
        // The game font lives in the context's font atlas, so the pointer is withdrawn before the
        // context goes. The back ends also need the context while they shut down.
        ImmediateGui::SetGameFont(nullptr);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to wherever the game was started
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init(kGlslVersion)) {
        error = "cannot start the immediate-mode GUI";
        ImGui::DestroyContext();
        return false;
    }
    // ImGui's pixel face stays the default (the debug overlay); the game's face is added for
    // menus that players read. ImGui asserts on a font file it cannot open, so look first.
    io.Fonts->AddFontDefault();
    const std::string& fontFile = FontAtlas::LatinFontFile();
    if (!fontFile.empty() && std::ifstream(fontFile).good()) {
        ImmediateGui::SetGameFont(
            io.Fonts->AddFontFromFileTTF(fontFile.c_str(), ImmediateGui::kGameFontPixels));
    }
    m_ready = true;
    return true;
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!m_ready) {
        return false;
    }
    // ImGui gets every event, even those the game also receives; it needs them to decide what it
    // wants next.
    ImGui_ImplSDL2_ProcessEvent(&event);
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        // The answer dates from the last Render, because ImGui settles what it captures while
        // building a frame.
        return m_wantsMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return m_wantsKeyboard;
    default:
        return false;
    }
}

void ImGuiLayer::Render(const OverlayFigures& figures, const ScreenPlacement& placement,
                        RenderStats& stats) {
    if (!m_ready) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The back end measured the window; the GUI lives on the game's screen.
    ImGuiIO& io = ImGui::GetIO();
    const float width = static_cast<float>(placement.screenWidth);
    const float height = static_cast<float>(placement.screenHeight);
    // These overrides must sit between the two NewFrame steps: the SDL back end writes the
    // window's size first, and ImGui::NewFrame then reads whatever is here.
    io.DisplaySize = ImVec2(width, height);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // -FLT_MAX is ImGui's mark for no mouse and must not be scaled. With left = 100 and 2 pixels
    // per unit, window x 150 maps to 100, while x 90 maps to -20 and counts as off the screen.
    if (io.MousePos.x != -FLT_MAX) {
        const ImVec2 mouse((io.MousePos.x - placement.left) * placement.pixelsPerUnitX,
                           (io.MousePos.y - placement.top) * placement.pixelsPerUnitY);
        const bool onScreen =
            mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x <= width && mouse.y <= height;
        io.MousePos = onScreen ? mouse : ImVec2(-FLT_MAX, -FLT_MAX);
    }
    ImGui::NewFrame();
    if (RenderWorld* world = RenderWorld::Current()) {
        // OnGUI may create or destroy components: walk a copy.
        m_guis.assign(world->Guis().Items().begin(), world->Guis().Items().end());
        for (ImmediateGui* gui : m_guis) {
            // Tested at each component's turn, so one that an earlier OnGUI disabled is skipped in
            // this same frame.
            if (gui->IsActiveAndEnabled()) {
                gui->OnGUI();
            }
        }
    }
    if (m_overlay) {
        // Runs before this layer's own commands are added to the stats, so the figures shown leave
        // out the immediate-mode GUI.
        DrawOverlay(figures, stats);
    }
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const int commands = data->CmdLists[i]->CmdBuffer.Size;
        // Each ImGui command is counted as one draw call, in both the total and the UI share.
        stats.drawCalls += commands;
        stats.uiDrawCalls += commands;
    }
    stats.triangles += data->TotalIdxCount / 3;
    ImGui_ImplOpenGL3_RenderDrawData(data);
    // Saved for the events that arrive before the next Render.
    m_wantsMouse = io.WantCaptureMouse;
    m_wantsKeyboard = io.WantCaptureKeyboard;
}

// The window takes no input, so clicks over it still reach what lies beneath.
void ImGuiLayer::DrawOverlay(const OverlayFigures& figures, const RenderStats& stats) {
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("Debug", nullptr, flags)) {
        ImGui::Text("frame %.2f ms (%.0f fps)", figures.frameMilliseconds,
                    figures.frameMilliseconds > 0.0 ? 1000.0 / figures.frameMilliseconds : 0.0);
        ImGui::Text("draw calls %d (shadow %d, ui %d)", stats.drawCalls, stats.shadowDrawCalls,
                    stats.uiDrawCalls);
        ImGui::Text("triangles %lld, instances %d", static_cast<long long>(stats.triangles),
                    stats.instances);
        // Negative means there is no figure and hides the line; 0 is a real count and is shown.
        if (figures.bodies >= 0) {
            ImGui::Text("bodies %d", figures.bodies);
        }
        if (figures.allocationsPerFrame >= 0) {
            ImGui::Text("allocations %lld / frame", figures.allocationsPerFrame);
        }
    }
    // ImGui requires End after every Begin, even when Begin returned false, so it stays outside
    // the if.
    ImGui::End();
}

} // namespace engine::gl
