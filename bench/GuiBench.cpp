// A screen of 200 skinned controls with text: CPU time to build and queue one GUI frame (nine
// slices and text quads into the draw queue) on a recording device; the flush that would follow
// is left out of the timing. Target: under 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DeviceManager.h"
#include "core/Log.h"
#include "graphics/win32/directx9/DirectX9SceneManager.h"
#include "gui/DirectXWidget.h"
#include "gui/Window.h"
#include "gui/font/Font.h"
#include "gui/font/Glyphs.h"
#include "gui/skin/SkinElement.h"
#include "gui/text/Caption.h"
#include "platform/gfx/RecordingDevice.h"
#include "platform/gfx/RecordingInterface.h"
#include "resource/ResourceData.h"

namespace {

using namespace tesk;
using namespace tesk::GUI;

// A skinned control that draws its skin and a caption, as the button classes do.
class LabelledPanel : public SkinnedControl {
public:
    // The widget is built from this while the panel is still under construction, before font_ is
    // set, as members are initialised in declaration order. The font is borrowed and must outlive
    // the panel.
    LabelledPanel(const char* name, ParentControl* parent, const Font* font)
        : SkinnedControl(kKindPanel, name, parent, false), widget_(createDirectXWidget(this)), font_(font) {}
    void Draw() override {
        widget_->Draw();
        caption.Draw(font_, GetAbsoluteRect());
    }
    Caption caption;

private:
    std::unique_ptr<Widget> widget_;
    const Font* font_;
};

// The library may call this function several times while it settles the iteration count, so the
// setup runs again on each call and the renderer is put back to null at the end.
void BM_GuiFrame200Controls(benchmark::State& state) {
    DeviceManager* dm = DeviceManager::getInstance();
    dm->setWindowSize(1280, 720);
    auto renderer = std::make_unique<DirectX9SceneManager>(dm, new gfx::RecordingInterface());
    if (!renderer->loadDirect3D() || !renderer->onApplicationInit()) {
        state.SkipWithError("no recording renderer");
        return;
    }
    static_cast<gfx::RecordingDevice*>(renderer->getDevice())->setKeepRecords(false);
    // Taken before the move, which leaves renderer empty; the loop below flushes through this
    // pointer.
    Renderer* queue = renderer.get();
    dm->setRenderer(std::move(renderer));
    dm->setRendererType(DeviceManager::kRendererDirect3D9);
    std::FILE* f = std::fopen("store/fonts/DejaVuSans.ttf", "rb");
    if (f == nullptr) {
        state.SkipWithError("store/fonts/DejaVuSans.ttf missing (build the content target)");
        return;
    }
    std::string bytes;
    char buffer[65536];
    // A count of zero, at the end of the file or on a read error, ends the loop. Appending by
    // count keeps zero bytes inside the font data.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        bytes.append(buffer, n);
    }
    std::fclose(f);
    ResourceData record("DejaVuSans.ttf", bytes, ResourceKind::Ttf);
    Glyphs glyphs(20, record);
    Font font(&glyphs, "DejaVuSans.ttf");
    font.set_size(18);
    font.set_shadowOffset(1.0f);

    SkinElement element;
    SkinState& normal = *element.GetState(0);
    normal.described = true;
    // Spreads the 16 slice corners as an even 4 by 4 grid over the texture, row by row: k = 6 is
    // column 2, row 1, so u = 2/3 and v = 1/3.
    for (int k = 0; k < 16; ++k) {
        normal.uv[k][0] = float(k % 4) / 3.0f;
        normal.uv[k][1] = float(k / 4) / 3.0f;
    }
    const int32_t borders[4] = {8, 8, 8, 8};
    std::memcpy(normal.borders, borders, sizeof borders);

    {
        // The window lives in an inner block so that it is destroyed before the font, the skin
        // element and the renderer that its panels use.
        Window window("screen", nullptr);
        window.set_positioning(kAbsolute);
        window.set_rect(0, 0, 1280, 720);
        for (int i = 0; i < 200; ++i) {
            const std::string name = "item_" + std::to_string(i);
            auto* panel = new LabelledPanel(name.c_str(), &window, &font);
            panel->SetElementsSkin(&element);
            panel->set_positioning(kAbsolute);
            // Twenty columns by ten rows: i = 199 lands in column 19, row 9, at x = 1216, y = 648,
            // and its far corner at 1276, 716 still fits the 1280 by 720 window.
            const float x = float(i % 20) * 64.0f, y = float(i / 20) * 72.0f;
            panel->set_rect(x, y, x + 60.0f, y + 68.0f);
            panel->caption.set_text(u"Wheat 12");
            window.addChild(panel);
        }
        window.set_visible(true);
        for (auto _ : state) {
            window.Draw();
            state.PauseTiming();
            // Flushed on each pass, though untimed, so that queued quads do not pile up from frame
            // to frame.
            queue->flush();
            state.ResumeTiming();
        }
    }
    dm->setRenderer(nullptr);
    dm->setRendererType(DeviceManager::kRendererUndefined);
}
BENCHMARK(BM_GuiFrame200Controls)->Unit(benchmark::kMicrosecond);

}  // namespace
