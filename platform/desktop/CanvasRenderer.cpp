#include "platform/desktop/CanvasRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <type_traits>
#include <vector>

#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/PlayerInput.h"
#include "platform/ui/DrawLimits.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"

#if TAPEPLAY_HAS_AD_SCREENS
#include "platform/ad_sdk/AdScreens.h"
#endif

namespace tp::desktop {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr Color kCanvasBack{0.02f, 0.02f, 0.03f, 1};
constexpr Color kButtonBack{0.16f, 0.18f, 0.24f, 0.92f};
constexpr Color kFieldBack{0.97f, 0.97f, 0.96f, 1};
constexpr Color kFieldText{0.10f, 0.10f, 0.12f, 1};
constexpr Color kPlaceholder{0.50f, 0.50f, 0.53f, 1};
constexpr Color kFocusRing{1.00f, 0.80f, 0.25f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr float kCorner = 10;      // canvas units
constexpr float kFieldPadding = 14;

Color Mix(Color c, Color to, float amount) {
    return {c.r + (to.r - c.r) * amount, c.g + (to.g - c.g) * amount, c.b + (to.b - c.b) * amount,
            c.a};
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

SDL_Rect ToRect(const ui::RectF& r) {
    return {ui::PixelInt(r.x), ui::PixelInt(r.y), ui::PixelInt(r.w), ui::PixelInt(r.h)};
}

ui::RectF Inset(ui::RectF r, float by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

}  // namespace

// Drawing in canvas units onto the renderer's pixels.
struct CanvasRenderer::Paint {
    SDL_Renderer* renderer;
    const CanvasView& view;
    TextCache& text;
    ShapeCache& shapes;
    const PlayerInput* input;
    double now;  // unscaled seconds, for the caret

    void Fill(const ui::RectF& canvas, Color c) const {
        if (c.a <= 0) return;
        SDL_Color s = ToSdl(c);
        SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
        SDL_Rect r = ToRect(view.ToPixels(canvas));
        // An opaque fill needs no blending; the software renderer then fills at memory speed.
        if (s.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &r);
        if (s.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    // A rectangle with round corners, from the shape cache.
    void FillRound(const ui::RectF& canvas, float radius, Color c) const {
        if (c.a <= 0) return;
        ui::RectF p = view.ToPixels(canvas);
        SDL_Rect dst = ToRect(p);
        int rad = ui::PixelInt(std::round(std::min({radius * view.scale(), p.w / 2, p.h / 2})));
        if (rad < 2) {
            Fill(canvas, c);
            return;
        }
        if (SDL_Texture* shape = shapes.RoundRect(dst.w, dst.h, rad, ToSdl(c)))
            SDL_RenderCopy(renderer, shape, nullptr, &dst);
    }

    int Pixels(float size) const {
        return std::clamp(ui::PixelInt(std::round(size * view.scale())), 1, ui::kMaxTextPixelSize);
    }

    // Text inside a canvas rectangle: wrapped to its width, aligned, centred vertically.
    void Label(const std::string& s, const ui::RectF& canvas, float size, Color c, Align align,
               bool wrap = true) const {
        if (s.empty() || c.a <= 0) return;
        ui::RectF p = view.ToPixels(canvas);
        const TextCache::Block* b =
            text.Get(s, Pixels(size), wrap ? ui::PixelInt(p.w) : 0, align, ToSdl(c));
        if (b == nullptr) return;
        float x = p.x;
        if (align == Align::Center) x = p.x + (p.w - static_cast<float>(b->width)) / 2;
        if (align == Align::Right) x = p.x + p.w - static_cast<float>(b->width);
        float y = p.y + (p.h - static_cast<float>(b->height)) / 2;
        Blit(*b, std::round(x), std::round(y), c);
    }

    // The block is in its colour already; only a translucent colour modulates it.
    void Blit(const TextCache::Block& b, float x, float y, Color c) const {
        SDL_SetTextureAlphaMod(b.texture, ToSdl(c).a);
        SDL_Rect dst{ui::PixelInt(x), ui::PixelInt(y), b.width, b.height};
        SDL_RenderCopy(renderer, b.texture, nullptr, &dst);
    }
};

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), text_(renderer, std::move(fontPath)), shapes_(renderer), video_(renderer) {}

DrawStats CanvasRenderer::Draw(Engine& engine, const CanvasView& view, const DrawInput& in) {
    DrawStats stats;
    auto start = Clock::now();
    const bool video = PickVideo(engine, in, stats);
    const std::size_t signature = Signature(engine, view, in, stats);
    if (in.skipUnchanged && haveLast_ && signature == lastSignature_) {
        stats.drawn = false;
        stats.drawMs = std::max(0.0, MsSince(start) - stats.decodeMs);
        return stats;
    }
    lastSignature_ = signature;
    haveLast_ = true;

    SDL_Rect canvas = ToRect(view.viewport());
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const bool bars = canvas.x > 0 || canvas.y > 0 || canvas.w < outW || canvas.h < outH;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    Paint paint{renderer_, view, text_, shapes_, in.input, engine.unscaledTime()};
    // A picture that fills the canvas needs nothing under it.
    if (!video || !video_.Covers(canvas)) paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, kCanvasBack);
    if (video) video_.Draw(canvas);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    // Widgets clip to the canvas, so nothing spills into the bars.
    SDL_RenderSetClipRect(renderer_, &canvas);
    for (const auto& root : engine.persistentRoots()) DrawObject(*root, paint);
    for (const auto& root : engine.sceneRoots()) DrawObject(*root, paint);
    DrawAdScreens(engine, paint);
    if (in.input != nullptr) {
        auto* input = const_cast<PlayerInput*>(in.input);
        if (input->pauseOpen()) DrawPause(paint, input->pauseMenu());
        DrawVolume(paint, *input, engine.unscaledTime());
    }
    if (in.ads != nullptr) DrawMenuButtons(paint, in.ads->menu());
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.EndFrame();
    shapes_.EndFrame();
    stats.drawMs = std::max(0.0, MsSince(start) - stats.decodeMs);
    return stats;
}

bool CanvasRenderer::PickVideo(Engine& engine, const DrawInput& in, DrawStats& stats) {
    auto* system = engine.Service<video::VideoSystem>();
    video::VideoPlayer* player = system != nullptr ? system->onScreen() : nullptr;
    if (player == nullptr || !player->gameObject()->activeInHierarchy() || player->source() == nullptr) {
        video_.Forget();
        return false;
    }
    video::ClipSource* source = player->source();
    double t = 0;
    if (player->isPlaying()) {
        // The picture follows the sound as it is heard, within the clock's margins.
        const double heard = source->soundClock();
        t = clock_.At(source, player->clipTime(), heard >= 0, heard - in.soundLatency) + in.lookAhead;
    } else if (player->ended()) {
        t = source->length();
    }
    auto start = Clock::now();
    const video::Picture* picture = source->PictureAt(t);
    bool shown = picture != nullptr && video_.Show(source, *picture);
    stats.decodeMs = MsSince(start);
    if (!shown) {
        video_.Forget();
        return false;
    }
    stats.clip = player->gameObject()->name();
    stats.frame = picture->number;
    return true;
}

namespace {

// FNV-1a over whatever a frame shows.
struct Digest {
    std::size_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
};

void DigestObject(const GameObject& o, const PlayerInput* input, Digest& d) {
    if (!o.activeInHierarchy()) return;
    d.Add(&o);
    ui::RectF r = ui::CanvasRect(o);
    d.Add(r.x), d.Add(r.y), d.Add(r.w), d.Add(r.h);
    if (auto* i = o.GetComponent<ui::Image>()) d.Add(i->color);
    if (auto* t = o.GetComponent<ui::Text>()) {
        d.Add(t->text), d.Add(t->size), d.Add(t->color), d.Add(t->align);
    }
    const Component* widget = nullptr;
    if (auto* b = o.GetComponent<ui::Button>()) {
        d.Add(b->interactable);
        widget = b;
    } else if (auto* f = o.GetComponent<ui::InputField>()) {
        d.Add(f->text), d.Add(f->placeholder), d.Add(f->interactable);
        widget = f;
    }
    if (widget != nullptr && input != nullptr) {
        WidgetLook look = input->LookOf(widget);
        d.Add(look.hovered), d.Add(look.pressed), d.Add(look.focused && input->focusVisible());
    }
    for (const auto& child : o.children()) DigestObject(*child, input, d);
}

void DigestMenu(OverlayMenu& menu, Digest& d) {
    d.Add(menu.items().size());
    for (const auto& item : menu.items()) d.Add(item.id), d.Add(item.label);
    d.Add(menu.hovered()), d.Add(menu.pressed()), d.Add(menu.focused());
}

}  // namespace

std::size_t CanvasRenderer::Signature(Engine& engine, const CanvasView& view, const DrawInput& in,
                                      const DrawStats& stats) const {
    Digest d;
    ui::RectF v = view.viewport();
    d.Add(v.x), d.Add(v.y), d.Add(v.w), d.Add(v.h);
    d.Add(stats.clip), d.Add(stats.frame), d.Add(video_.identity());
    for (const auto& root : engine.persistentRoots()) DigestObject(*root, in.input, d);
    for (const auto& root : engine.sceneRoots()) DigestObject(*root, in.input, d);
    if (const auto* input = in.input) {
        auto* mutableInput = const_cast<PlayerInput*>(input);
        d.Add(input->pauseOpen()), d.Add(input->focusVisible());
        if (input->pauseOpen()) DigestMenu(mutableInput->pauseMenu(), d);
        if (ui::InputField* f = input->editing()) {
            d.Add(f), d.Add(input->composing());
            d.Add(std::fmod(engine.unscaledTime(), 1.0) < 0.6);  // the caret blinks
        }
        const bool volumeShown = input->volumeChangedAt() >= 0 &&
                                 engine.unscaledTime() - input->volumeChangedAt() <= 1.5;
        d.Add(volumeShown), d.Add(input->volume()), d.Add(input->muted());
    }
    if (in.ads != nullptr) DigestMenu(in.ads->menu(), d);
#if TAPEPLAY_HAS_AD_SCREENS
    if (const auto* screens = engine.Service<adsdk::AdScreens>()) {
        if (const adsdk::AdScreen* ad = screens->ad()) {
            d.Add(ad->network), d.Add(ad->unit), d.Add(ad->kind), d.Add(ad->testAd), d.Add(ad->closable);
            d.Add(std::ceil(ad->secondsLeft)), d.Add(std::ceil(ad->closableIn));
        }
        if (const adsdk::DiagnosticsScreen* diag = screens->diagnostics()) {
            d.Add(diag->initialized), d.Add(diag->keySet), d.Add(diag->keyLength);
            for (const auto& u : diag->units) d.Add(u.unit), d.Add(u.kind), d.Add(u.state), d.Add(u.lastError);
        }
    }
#endif
    return d.h;
}

void CanvasRenderer::DrawObject(GameObject& object, Paint& paint) {
    if (!object.activeInHierarchy()) return;
    const ui::RectF rect = ui::CanvasRect(object);
    auto* image = object.GetComponent<ui::Image>();
    auto* button = object.GetComponent<ui::Button>();
    auto* field = object.GetComponent<ui::InputField>();
    auto* label = object.GetComponent<ui::Text>();
    const WidgetLook look = paint.input ? paint.input->LookOf(button ? static_cast<Component*>(button)
                                                                     : static_cast<Component*>(field))
                                        : WidgetLook{};
    const bool ring = look.focused && paint.input != nullptr && paint.input->focusVisible();

    if (button != nullptr) {
        Color c = image != nullptr ? image->color : kButtonBack;
        if (!button->interactable) {
            c.a *= 0.45f;
        } else if (look.pressed) {
            c = Mix(c, {0, 0, 0, 1}, 0.25f);
        } else if (look.hovered) {
            c = Mix(c, kWhite, 0.18f);
        }
        if (ring) paint.FillRound(Inset(rect, -4), kCorner + 4, kFocusRing);
        paint.FillRound(rect, kCorner, c);
    } else if (field != nullptr) {
        Color c = image != nullptr ? image->color : kFieldBack;
        const bool editing = paint.input != nullptr && paint.input->editing() == field;
        if (ring || editing) paint.FillRound(Inset(rect, -3), kCorner + 3, kFocusRing);
        paint.FillRound(rect, kCorner, field->interactable ? c : Mix(c, {0.5f, 0.5f, 0.5f, 1}, 0.5f));
    } else if (image != nullptr) {
        paint.Fill(rect, image->color);
    }

    if (field != nullptr) {
        // The field's own text, styled by a label on the same object when there is one.
        const float size = label != nullptr ? label->size : std::max(12.0f, rect.h * 0.45f);
        // Without a label of its own, the text stands out from the field's colour.
        const Color back = image != nullptr ? image->color : kFieldBack;
        const float lightness = 0.2126f * back.r + 0.7152f * back.g + 0.0722f * back.b;
        const Color ink = label != nullptr ? label->color : lightness < 0.5f ? kWhite : kFieldText;
        const bool editing = paint.input != nullptr && paint.input->editing() == field;
        const std::string shown = field->text + (editing ? paint.input->composing() : "");
        ui::RectF inner{rect.x + kFieldPadding, rect.y, rect.w - 2 * kFieldPadding, rect.h};
        ui::RectF px = paint.view.ToPixels(inner);
        SDL_Rect clip = ToRect(px);
        SDL_Rect canvasClip;
        SDL_RenderGetClipRect(renderer_, &canvasClip);
        SDL_Rect both;
        if (!SDL_IntersectRect(&clip, &canvasClip, &both)) both = {0, 0, 0, 0};
        SDL_RenderSetClipRect(renderer_, &both);
        const int pixels = paint.Pixels(size);
        float textRight = px.x;
        if (shown.empty()) {
            if (!editing) paint.Label(field->placeholder, inner, size, kPlaceholder, Align::Left, false);
        } else if (const TextCache::Block* b = paint.text.Get(shown, pixels, 0, Align::Left, ToSdl(ink))) {
            // Long text scrolls so its end, where the caret is, stays in view.
            float x = px.x + std::min(0.0f, px.w - static_cast<float>(b->width) - 2);
            float y = px.y + (px.h - static_cast<float>(b->height)) / 2;
            paint.Blit(*b, std::round(x), std::round(y), ink);
            textRight = x + static_cast<float>(b->width);
            if (editing && !paint.input->composing().empty()) {
                // Underline the part an input method is still composing.
                int composed = paint.text.Width(paint.input->composing(), pixels);
                SDL_Color s = ToSdl(ink);
                SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
                SDL_Rect u{ui::PixelInt(textRight) - composed, ui::PixelInt(y) + b->height - 2,
                           composed, std::max(1, pixels / 16)};
                SDL_RenderFillRect(renderer_, &u);
            }
        }
        if (editing && std::fmod(paint.now, 1.0) < 0.6) {
            int lineH = paint.text.LineHeight(pixels);
            SDL_Color s = ToSdl(ink);
            SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
            SDL_Rect caret{ui::PixelInt(textRight) + 1, ui::PixelInt(px.y + (px.h - lineH) / 2),
                           std::max(2, pixels / 14), lineH};
            SDL_RenderFillRect(renderer_, &caret);
        }
        SDL_RenderSetClipRect(renderer_, &canvasClip);
    } else if (label != nullptr) {
        Color ink = label->color;
        if (button != nullptr && !button->interactable) ink.a *= 0.5f;
        paint.Label(label->text, rect, label->size, ink, ParseAlign(label->align));
    }

    for (const auto& child : object.children()) DrawObject(*child, paint);
}

void CanvasRenderer::DrawMenuButtons(Paint& paint, OverlayMenu& menu) {
    const bool keyboard = paint.input == nullptr || paint.input->focusVisible();
    for (size_t i = 0; i < menu.items().size(); ++i) {
        const auto& item = menu.items()[i];
        const int index = static_cast<int>(i);
        Color c{0.93f, 0.93f, 0.95f, 1};
        if (menu.pressed() == index) {
            c = Mix(c, {0, 0, 0, 1}, 0.25f);
        } else if (menu.hovered() == index) {
            c = {1, 1, 1, 1};
        }
        if (keyboard && menu.focused() == index) paint.FillRound(Inset(item.rect, -4), kCorner + 4, kFocusRing);
        paint.FillRound(item.rect, kCorner, c);
        paint.Label(item.label, item.rect, 30, {0.08f, 0.08f, 0.10f, 1}, Align::Center, false);
    }
}

void CanvasRenderer::DrawPause(Paint& paint, OverlayMenu& menu) {
    paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, {0, 0, 0, 0.68f});
    paint.Label("Paused", {0, 190, ui::kCanvasWidth, 100}, 72, kWhite, Align::Center, false);
    DrawMenuButtons(paint, menu);
    paint.Label("Esc resume  \u00b7  M mute  \u00b7  + \u2212 volume  \u00b7  F11 full screen",
                {0, 560, ui::kCanvasWidth, 40}, 22, {0.75f, 0.75f, 0.78f, 1}, Align::Center, false);
}

void CanvasRenderer::DrawVolume(Paint& paint, const PlayerInput& input, double now) {
    constexpr double kShowSeconds = 1.5;
    if (input.volumeChangedAt() < 0 || now - input.volumeChangedAt() > kShowSeconds) return;
    ui::RectF pill{32, 28, 260, 56};
    paint.FillRound(pill, 28, {0, 0, 0, 0.7f});
    std::string what = input.muted() ? "Muted"
                                     : "Volume " + std::to_string(static_cast<int>(
                                                       std::lround(input.volume() * 100))) + "%";
    paint.Label(what, pill, 26, kWhite, Align::Center, false);
}

void CanvasRenderer::DrawAdScreens(Engine& engine, Paint& paint) {
#if TAPEPLAY_HAS_AD_SCREENS
    const auto* screens = engine.Service<adsdk::AdScreens>();
    if (screens == nullptr) return;
    const Color muted{0.72f, 0.74f, 0.80f, 1};
    if (const adsdk::AdScreen* ad = screens->ad()) {
        const bool rewarded = ad->kind == adsdk::AdKind::Rewarded;
        const Color accent = rewarded ? Color{0.55f, 0.36f, 0.96f, 1} : Color{0.13f, 0.55f, 0.92f, 1};
        paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, {0.05f, 0.06f, 0.09f, 1});
        paint.Fill({0, 0, ui::kCanvasWidth, 8}, accent);
        paint.FillRound({240, 150, 800, 420}, 24, {0.12f, 0.13f, 0.18f, 1});
        paint.FillRound({240, 150, 800, 120}, 24, accent);
        paint.Fill({240, 230, 800, 40}, accent);
        paint.Label(rewarded ? "Rewarded video" : "Sponsored", {240, 150, 800, 120}, 56, kWhite,
                    Align::Center, false);
        paint.Label(ad->network == "primary" ? "Primary ad network" : "Fallback ad network",
                    {280, 300, 720, 60}, 36, kWhite, Align::Center, false);
        paint.Label("Unit  " + ad->unit, {280, 370, 720, 50}, 28, muted, Align::Center, false);
        if (ad->testAd) {
            paint.FillRound({560, 440, 160, 44}, 22, {0.96f, 0.62f, 0.10f, 1});
            paint.Label("Test ad", {560, 440, 160, 44}, 24, {0.1f, 0.08f, 0.02f, 1}, Align::Center, false);
        }
        paint.Label("Ends in " + std::to_string(static_cast<int>(std::ceil(ad->secondsLeft))) + " s",
                    {280, 500, 720, 50}, 24, muted, Align::Center, false);
        if (!ad->closable) {
            ui::RectF pill = kAdCloseRect;
            paint.FillRound(pill, 30, {0, 0, 0, 0.55f});
            paint.Label("Close in " + std::to_string(std::max(1, static_cast<int>(std::ceil(ad->closableIn)))),
                        pill, 26, kWhite, Align::Center, false);
        }
        return;
    }
    if (const adsdk::DiagnosticsScreen* d = screens->diagnostics()) {
        paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, {0.04f, 0.05f, 0.07f, 0.96f});
        paint.Label("Mediation debugger", {80, 40, 1120, 70}, 48, kWhite, Align::Left, false);
        std::string sdk = std::string("SDK ") + (d->initialized ? "initialised" : "not initialised");
        std::string key = d->keySet ? "key set (" + std::to_string(d->keyLength) + " characters)"
                                    : "key not set: test ads only";
        paint.Label(sdk + "   \u00b7   " + key, {80, 110, 1120, 40}, 26, muted, Align::Left, false);
        float y = 170;
        const float cols[4] = {80, 640, 840, 1040};
        const char* heads[4] = {"Unit", "Kind", "State", "Last error"};
        for (int i = 0; i < 4; ++i)
            paint.Label(heads[i], {cols[i], y, 300, 40}, 24, muted, Align::Left, false);
        y += 46;
        for (const auto& u : d->units) {
            if (y > 580) break;
            paint.Fill({70, y, 1140, 44}, {1, 1, 1, 0.05f});
            const Color stateInk = u.state == "ready"     ? Color{0.45f, 0.85f, 0.45f, 1}
                                   : u.state == "showing" ? Color{0.40f, 0.70f, 1.0f, 1}
                                                          : kWhite;
            paint.Label(u.unit, {cols[0], y, 550, 44}, 24, kWhite, Align::Left, false);
            paint.Label(adsdk::AdKindName(u.kind), {cols[1], y, 190, 44}, 24, kWhite, Align::Left, false);
            paint.Label(u.state, {cols[2], y, 190, 44}, 24, stateInk, Align::Left, false);
            paint.Label(u.lastError == 0 ? "none" : std::to_string(u.lastError), {cols[3], y, 170, 44},
                        24, u.lastError == 0 ? muted : Color{1, 0.5f, 0.45f, 1}, Align::Left, false);
            y += 50;
        }
    }
#else
    (void)engine;
    (void)paint;
#endif
}

}  // namespace tp::desktop
