#pragma once
// The desktop window front end: an SDL window with an OpenGL 3.3 core context and Dear ImGui,
// drawing the runtime's scene (`SceneRenderer`), the gameplay overlays over it (`HudOverlay`,
// `MinimapOverlay`, from `HudState`; the enemies' bars in one batch, `BarBatch`), its UI
// (`UiRenderer`) and the simulated advert SDK's adverts
// (`AdvertOverlay`), mapping keyboard and mouse to the game's input
// (`InputMapper`, whose key help it shows along the bottom in the gameplay scene) and playing
// audio (`SdlAudioOutput`).
//
// Frame loop (`run`): window events, then `runtime.runFrame` with the real time since the last
// frame (the runtime clamps long gaps), then the drawing; the loop sleeps so that it runs at most
// `maxFps` frames a second (there may be no vsync, so it never relies on one). It ends when the
// window is closed, when the game asks to quit, after the screenshot frame, after `frameLimit`
// frames, or when `stopRequested` says so; in every case it calls `runtime.applicationQuit()`
// (which flushes the stored settings) before returning. A minimised window pauses the
// application (`applicationPause(true)`, and no frames run) until it is restored.
//
// Drawing a frame: the 3D pass's draw list is collected first; then, while this thread issues the
// 3D pass (GL only, touching no scene object), a reader thread of the window's own collects the UI
// elements and reads the overlays' game state (both only read the loaded scenes, and nothing else
// runs on them meanwhile); the overlays and UI are built once it is done.
//
// The executable calls `runWindow`; tests and the render benchmark open a `WindowApp` and drive
// single frames with `renderFrame`.

#include <atomic>
#include <cstdint>
#include <functional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "app/window/AdvertOverlay.h"
#include "app/window/BarBatch.h"
#include "app/window/CanvasViewport.h"
#include "app/window/DotSprite.h"
#include "app/window/HudOverlay.h"
#include "app/window/HudState.h"
#include "app/window/InputMapper.h"
#include "app/window/MinimapOverlay.h"
#include "app/window/SceneRenderer.h"
#include "app/window/SdlAudioOutput.h"
#include "app/window/UiRenderer.h"
#include "engine/ui/UiElements.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;
struct ImGuiContext;
struct ImDrawList;

namespace engine {
class Runtime;
}

namespace app {

/// How the window runs.
struct WindowOptions {
  /// Window size in pixels.
  int width = 1280, height = 720;
  /// Most frames per second (0: no cap).
  int maxFps = 60;
  /// When set, a PNG of the window is written after `screenshotFrames` frames and the loop ends.
  std::string screenshotPath;
  /// Frames drawn before the screenshot (at least 1).
  int screenshotFrames = 0;
  /// Use SDL's offscreen driver instead of a display.
  bool offscreen = false;
  /// Open an audio device.
  bool audio = true;
  /// Window title.
  std::string title = "Robots";
  /// Frames after which the loop ends by itself (0: it runs until the window closes).
  std::uint64_t frameLimit = 0;
  /// Asked after every frame; true ends the loop (the executable's signal handling).
  std::function<bool()> stopRequested;
  /// Sees every window event first; true drops it (the recorder listens, a replay drops input).
  std::function<bool(const SDL_Event&)> eventTap;
  /// Called before each frame with its step, which it may replace (a replay's recorded step).
  std::function<void(float& step)> beforeFrame;
  /// Called after each frame has run, before it is drawn.
  std::function<void()> afterFrame;
  /// Called once the loop has ended, before the application-quit notification.
  std::function<void()> beforeQuit;
};

/// Opens the window, runs the game in it until it ends, and closes it. Returns 0, or 1 when the
/// window could not be opened (nothing ran; logged) or the screenshot could not be written.
int runWindow(engine::Runtime& runtime, const WindowOptions& options);

/// The window, its GL context and the front end's parts.
class WindowApp {
 public:
  /// A window for `runtime` (not yet open).
  WindowApp(engine::Runtime& runtime, WindowOptions options);
  /// Closes the window if it is open.
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  /// Opens the window, the GL context, ImGui and audio; false (logged) when no window opens.
  bool open();
  /// Runs the frame loop (see the header comment); returns `runWindow`'s exit code.
  int run();
  /// Releases everything `open` made; safe to call twice.
  void close();

  /// Handles pending window events; false once the window was asked to close.
  bool pumpEvents();
  /// Draws the current state of the runtime into the back buffer (no swap).
  void renderFrame();
  /// Waits until the GPU has finished drawing (for timing).
  void finish();
  /// Shows the back buffer.
  void present();
  /// The back buffer's pixels, RGB, top row first; call after `renderFrame`, before `present`.
  std::vector<std::uint8_t> readPixels() const;

  /// Drawable width in pixels.
  int width() const { return drawableWidth_; }
  /// Drawable height in pixels.
  int height() const { return drawableHeight_; }
  /// Where the canvas sits in the window.
  const CanvasViewport& viewport() const { return viewport_; }
  /// The keyboard and mouse mapping.
  InputMapper& input() { return input_; }
  /// The UI elements collected for the last drawn frame.
  const engine::UiElements& ui() const { return ui_; }
  /// The advert layer.
  AdvertOverlay& adverts() { return adverts_; }
  /// The 3D pass.
  const SceneRenderer& scene() const { return scene_; }
  /// The 3D pass, for drawing a frame of one's own (benchmarks' probes).
  SceneRenderer& scene() { return scene_; }
  /// The game state the gameplay overlays showed in the last drawn frame.
  const HudState& hudState() const { return hudState_; }
  /// The health bars, hit flash and objective marker.
  const HudOverlay& hud() const { return hud_; }
  /// The minimap.
  const MinimapOverlay& minimap() const { return minimap_; }

 private:
  void openAudio();
  void loadFont();
  void updateSize();
  /// The key help line along the bottom of the window, in the gameplay scene.
  void drawHelp(ImDrawList& list);
  /// The gameplay overlays (health, enemy bars, objective marker, minimap) over the 3D view,
  /// under the UI; not while a full-screen advert covers the game.
  void drawOverlays(ImDrawList& list);
  /// The reader thread's work: the UI elements and the overlays' game state of this frame.
  void readFrame();
  /// The reader thread's loop, from `open` to `close`.
  void readerLoop();

  engine::Runtime& runtime_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  bool imguiSdl_ = false, imguiGl_ = false;
  ImFont* font_ = nullptr;
  std::string help_;
  bool videoStarted_ = false, audioStarted_ = false;
  bool paused_ = false;
  int drawableWidth_ = 0, drawableHeight_ = 0;
  CanvasViewport viewport_;
  SceneRenderer scene_;
  BarBatch bars_;
  DotSprite dot_;
  engine::UiElements ui_;
  UiRenderer uiRenderer_;
  HudState hudState_;
  HudOverlay hud_;
  MinimapOverlay minimap_;
  InputMapper input_;
  AdvertOverlay adverts_;
  SdlAudioOutput audio_;
  std::thread reader_;
  std::binary_semaphore readStart_{0}, readDone_{0};
  std::atomic<bool> readerStop_{false};
};

}  // namespace app
