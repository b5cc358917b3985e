/*
 * Owns the window's life from `open` to `close` and the loop between them. `open` brings up SDL
 * video, the GL context, ImGui, the drawing parts, the reader thread and audio in that order,
 * noting progress in members so that `close` can undo a half-finished start. `run` then repeats
 * events, one game step, drawing, swap and sleep. `renderFrame` shares its work with the reader
 * thread through two semaphores: between `readStart_` and `readDone_` the UI list and the overlay
 * state belong to that thread, and this one must leave them alone.
 */
#include "app/window/WindowApp.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <utility>

#include "app/window/Display.h"
#include "app/window/Gl.h"
#include "app/window/Screenshot.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "transform/SiitingCar.h"

namespace app {

namespace {
// Text is drawn scaled from one size; a large one keeps big captions sharp.
constexpr float kFontPixels = 40;
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
}  // namespace

int runWindow(engine::Runtime& runtime, const WindowOptions& options) {
  WindowApp app(runtime, options);
  if (!app.open()) return 1;
  return app.run();
}

WindowApp::WindowApp(engine::Runtime& runtime, WindowOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      input_(runtime),
      adverts_(platform::AdvertSdk::agent()) {}

WindowApp::~WindowApp() {
  close();
}

bool WindowApp::open() {
  // SDL picks its video driver when the subsystem starts, so the choice has to come first.
  chooseVideoDriver(options_.offscreen);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::log(std::string("Window: no display to open a window on (") + SDL_GetError() + ")");
    return false;
  }
  videoStarted_ = true;

  // SDL reads these attributes when it creates the window and context; set later, they would have
  // no effect on them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(options_.width, 1), std::max(options_.height, 1),
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    engine::log(std::string("Window: could not open a window (") + SDL_GetError() + ")");
    close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    engine::log(std::string("Window: no OpenGL 3.3 context (") + SDL_GetError() + ")");
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The loop paces itself; some servers (Xvfb) have no vsync at all, which is not an error.
  SDL_GL_SetSwapInterval(0);

  IMGUI_CHECKVERSION();
  imgui_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  loadFont();
  imguiSdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  imguiGl_ = ImGui_ImplOpenGL3_Init("#version 330");
  // The chain stops at the first failure, yet `close` shuts all three drawing parts down, so each
  // `shutdown` must cope with an `init` that never ran.
  if (!imguiSdl_ || !imguiGl_ || !scene_.init() || !bars_.init() || !dot_.init()) {
    engine::log("Window: could not set up drawing in the OpenGL context");
    close();
    return false;
  }
  minimap_.setDotTexture(dot_.texture());
  updateSize();
  // Cleared before the thread starts, since an earlier `close` leaves it set and the new reader
  // would return at its first wake.
  readerStop_ = false;
  reader_ = std::thread([this] { readerLoop(); });
  if (options_.audio) openAudio();
  engine::log(std::string("Window: opened ") + std::to_string(drawableWidth_) + "x" +
              std::to_string(drawableHeight_) + " with the " + SDL_GetCurrentVideoDriver() +
              " video driver, OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return true;
}

void WindowApp::loadFont() {
  ImGuiIO& io = ImGui::GetIO();
  for (const char* file : kFontFiles) {
    // ImGui treats a missing font file as a programming error and asserts, so existence is checked
    // first.
    if (!std::filesystem::exists(file)) continue;
    font_ = io.Fonts->AddFontFromFileTTF(file, kFontPixels);
    if (font_) return;
  }
  ImFontConfig config;
  config.SizePixels = 26;
  font_ = io.Fonts->AddFontDefault(&config);
}

void WindowApp::openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log(std::string("Window: no audio (") + SDL_GetError() + "); sound is off");
    return;
  }
  audioStarted_ = true;
  if (audio_.open()) engine::AudioSource::setOutput(&audio_);
}

void WindowApp::close() {
  if (reader_.joinable()) {
    // The flag must be set before the release: the reader checks it only on waking, and would
    // otherwise read a frame, wait again and leave `join` hanging.
    readerStop_ = true;
    readStart_.release();
    reader_.join();
  }
  // Detached before the device closes, so that no audio source plays into a closed one, and only
  // if the output is still this window's.
  if (engine::AudioSource::output() == &audio_) engine::AudioSource::setOutput(nullptr);
  audio_.close();
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
  // The backends go while the ImGui and GL contexts still exist, as they free objects held in
  // both.
  if (imguiGl_) ImGui_ImplOpenGL3_Shutdown();
  if (imguiSdl_) ImGui_ImplSDL2_Shutdown();
  imguiGl_ = imguiSdl_ = false;
  if (imgui_) ImGui::DestroyContext(imgui_);
  imgui_ = nullptr;
  font_ = nullptr;
  // These parts free GL objects, which needs the context alive; the minimap drops its texture
  // before `dot_` shuts down.
  if (context_) {
    scene_.shutdown();
    bars_.shutdown();
    minimap_.setDotTexture(0);
    dot_.shutdown();
    SDL_GL_DeleteContext(context_);
  }
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }
  videoStarted_ = false;
}

// Window units and drawable pixels can differ on high-density displays. The viewport uses the
// first, as mouse events do; OpenGL uses the second.
void WindowApp::updateSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  viewport_.resize(w, h);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

bool WindowApp::pumpEvents() {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Handled ahead of the tap, so that a tap dropping all events can't block quitting; the rest
    // of the queue is still drained.
    if (e.type == SDL_QUIT) {
      open = false;
      continue;
    }
    if (options_.eventTap && options_.eventTap(e)) continue;
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          open = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Key releases go to another window once focus is gone, so held keys would otherwise
          // stick.
          input_.releaseAll();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          updateSize();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!paused_) runtime_.applicationPause(true);
          paused_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
          // SDL also reports a restore after un-maximising; the flag keeps the game from getting a
          // resume without a pause.
          if (paused_) runtime_.applicationPause(false);
          paused_ = false;
          break;
        default:
          break;
      }
      continue;
    }
    if (adverts_.handle(e, viewport_.windowWidth(), viewport_.windowHeight())) continue;
    // `ui_` still holds the elements of the last drawn frame, so clicks are tested against what
    // the player sees.
    input_.handle(e, viewport_, ui_);
  }
  return open;
}

void WindowApp::renderFrame() {
  updateSize();
  const int w = drawableWidth_, h = drawableHeight_;
  glViewport(0, 0, w, h);
  // `glClear` obeys the scissor box, so a leftover one would keep old pixels outside it.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The canvas in drawable pixels, measured from the bottom-left as OpenGL does.
  const float sx = static_cast<float>(w) / static_cast<float>(viewport_.windowWidth());
  const float sy = static_cast<float>(h) / static_cast<float>(viewport_.windowHeight());
  const int vx = static_cast<int>(std::lround(viewport_.left() * sx));
  const int vw = static_cast<int>(std::lround(viewport_.width() * sx));
  const int vh = static_cast<int>(std::lround(viewport_.height() * sy));
  // Flipped to count from the bottom: with a height of 1000, top 100 and canvas height 720, the
  // offset is 180.
  const int vy = h - static_cast<int>(std::lround(viewport_.top() * sy)) - vh;
  scene_.collect(runtime_);
  // The UI and the overlays' state are read meanwhile (see the header comment).
  const bool reading = reader_.joinable();
  if (reading) readStart_.release();
  scene_.draw(scene_.lastFrame(), vx, vy, vw, vh);
  // Hands the 3D pass to the rasterizer now, so it draws while the overlays and UI are built.
  glFlush();

  // The backends pass size, time and input to ImGui, so they run before `ImGui::NewFrame`.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (reading)
    readDone_.acquire();
  else
    readFrame();
  // The overlays go into the background list before the UI, so every panel draws over them.
  drawOverlays(*ImGui::GetBackgroundDrawList());
  uiRenderer_.draw(ui_, viewport_, *ImGui::GetBackgroundDrawList(), font_, input_.pointer());
  drawHelp(*ImGui::GetBackgroundDrawList());
  adverts_.draw(*ImGui::GetForegroundDrawList(), font_, viewport_.windowWidth(),
                viewport_.windowHeight());
  ImGui::Render();
  // The enemies' bars lie under everything in the draw lists, as the overlays come first there.
  bars_.draw(hud_.enemyBars(), static_cast<float>(viewport_.windowWidth()),
             static_cast<float>(viewport_.windowHeight()), w, h,
             {viewport_.left(), viewport_.top()},
             {viewport_.left() + viewport_.width(), viewport_.top() + viewport_.height()},
             HudOverlay::kEnemyPanel, HudOverlay::kEnemyTrack, HudOverlay::kEnemyFill);
  glViewport(0, 0, w, h);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void WindowApp::readFrame() {
  ui_.collect(runtime_);
  hudState_.read(runtime_);
}

void WindowApp::readerLoop() {
  // One pass per release. A stop returns without releasing `readDone_`, because `close` joins the
  // thread instead of waiting on that semaphore.
  for (;;) {
    readStart_.acquire();
    if (readerStop_) return;
    readFrame();
    readDone_.release();
  }
}

void WindowApp::drawOverlays(ImDrawList& list) {
  // Advances on the real state even under an advert; only what gets drawn is swapped below.
  hud_.update(hudState_, runtime_.unscaledDelta());
  // A full-screen advert covers the game: the overlays draw as out of play (nothing).
  static const HudState kCovered;
  const HudState& shown = adverts_.fullScreen() ? kCovered : hudState_;
  hud_.draw(shown, scene_.lastViewProjection(), viewport_, list, font_);
  minimap_.draw(shown, scene_.lastFrame(), viewport_, list, font_);
}

void WindowApp::drawHelp(ImDrawList& list) {
  // Only where the keys have buttons to press: the gameplay scene's transformation controller.
  const game::SiitingCar* forms = game::SiitingCar::instance.get();
  if (!forms || !forms->RobotPlayer) return;
  if (help_.empty()) help_ = InputMapper::helpLine();
  // Small, and never wider than the window.
  const float width = static_cast<float>(viewport_.windowWidth()) - 16;
  float size = std::max(12.0f, static_cast<float>(viewport_.windowHeight()) / 48);
  ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0, help_.c_str());
  if (extent.x > width && extent.x > 0) {
    size *= width / extent.x;
    extent = font_->CalcTextSizeA(size, FLT_MAX, 0, help_.c_str());
  }
  const float x = 8, y = static_cast<float>(viewport_.windowHeight()) - extent.y - 6;
  list.AddRectFilled({x - 4, y - 2}, {x + extent.x + 4, y + extent.y + 2}, IM_COL32(0, 0, 0, 110));
  list.AddText(font_, size, {x, y}, IM_COL32(255, 255, 255, 230), help_.c_str());
}

void WindowApp::finish() {
  glFinish();
}

void WindowApp::present() {
  SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> WindowApp::readPixels() const {
  return Screenshot::readBackBuffer(drawableWidth_, drawableHeight_);
}

int WindowApp::run() {
  using Clock = std::chrono::steady_clock;
  const auto period = options_.maxFps > 0
                          ? std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(1.0 / options_.maxFps))
                          : Clock::duration::zero();
  const bool screenshot = !options_.screenshotPath.empty();
  const int screenshotFrame = std::max(options_.screenshotFrames, 1);
  int exitCode = 0;
  int frames = 0;
  auto last = Clock::now();
  auto deadline = last;
  while (pumpEvents()) {
    if (paused_) {
      // Minimised: the game stands still, as a phone game does in the background.
      SDL_WaitEventTimeout(nullptr, 100);
      // Restarting the clocks keeps the minimised time out of the next step and the pacing.
      last = deadline = Clock::now();
      continue;
    }
    const auto now = Clock::now();
    float step = std::chrono::duration<float>(now - last).count();
    // Almost no real time has passed before the first frame, so it gets the nominal step, 1/60 s
    // at 60 frames a second.
    if (frames == 0) step = options_.maxFps > 0 ? 1.0f / static_cast<float>(options_.maxFps) : 0;
    last = now;

    if (options_.beforeFrame) options_.beforeFrame(step);
    const bool advertBefore = adverts_.fullScreen();
    runtime_.runFrame(step);
    adverts_.update(step);
    // A full-screen advert takes the screen: whatever the player held is let go.
    if (!advertBefore && adverts_.fullScreen()) input_.releaseAll();
    if (options_.afterFrame) options_.afterFrame();
    if (runtime_.quitRequested() || (options_.stopRequested && options_.stopRequested())) break;

    renderFrame();
    ++frames;
    if (screenshot && frames >= screenshotFrame) {
      // Taken before `present`, as the back buffer's contents are undefined after a swap.
      if (!Screenshot::capture(options_.screenshotPath, drawableWidth_, drawableHeight_))
        exitCode = 1;
      break;
    }
    present();
    if (options_.frameLimit > 0 && static_cast<std::uint64_t>(frames) >= options_.frameLimit) break;

    if (period > Clock::duration::zero()) {
      // Deadlines advance by whole periods instead of from the current time, so a frame that
      // overruns a little is made up by a shorter sleep.
      deadline += period;
      const auto after = Clock::now();
      // After a long stall, start pacing afresh instead of racing to catch up.
      if (deadline < after - period) deadline = after;
      std::this_thread::sleep_until(deadline);
    }
  }
  // Each exit from the loop comes through here, and the game is told to quit while the window and
  // audio still exist.
  if (options_.beforeQuit) options_.beforeQuit();
  runtime_.applicationQuit();
  close();
  return exitCode;
}

}  // namespace app
