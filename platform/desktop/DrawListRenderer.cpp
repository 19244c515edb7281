/*
 * Walks a draw list in order, so later items cover earlier ones, and turns each into SDL calls on
 * one renderer. Text, shapes and images come as textures from the caches in DrawTargets, and an
 * item whose texture is missing is skipped. Clip items go through a stack that lives for one call,
 * and the text and shape caches are told when the list ends.
 */
#include "platform/desktop/DrawListRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tp::desktop {
namespace {

using frontend::DrawItem;
using frontend::DrawKind;

SDL_Rect ToSdl(const frontend::PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}
SDL_Color ToSdl(frontend::Rgba c) {
    return {c.r, c.g, c.b, c.a};
}

// Draw colour and blend mode are renderer state that outlasts the call, so both are set for every
// fill.
void Fill(SDL_Renderer* renderer, const DrawItem& d) {
    SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
    // An opaque fill needs no blending; the software renderer then fills at memory speed.
    SDL_SetRenderDrawBlendMode(renderer,
                               d.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect r = ToSdl(d.rect);
    SDL_RenderFillRect(renderer, &r);
}

// One line; its texture is in its colour already, only a translucent colour modulates it.
void Text(DrawTargets& to, const DrawItem& d) {
    const TextCache::Block* b = to.text.Get(d.text, d.fontSize, ToSdl(d.color));
    if (b == nullptr) return;
    const auto box = d.rect;
    int x = box.x;
    // For a box at x 100, 200 wide, and a block 50 wide, centring gives 100 + 100 - 25 = 175;
    // right alignment gives 250. Text wider than its box starts left of it.
    if (d.align == frontend::Align::Center) x += box.w / 2 - b->width / 2;
    if (d.align == frontend::Align::Right) x += box.w - b->width;
    SDL_SetTextureAlphaMod(b->texture, d.color.a);
    const SDL_Rect dst{x, box.y, b->width, b->height};
    SDL_RenderCopy(to.renderer, b->texture, nullptr, &dst);
}

// A picture stretched to its rectangle; its tint multiplies its colours.
void Image(DrawTargets& to, const DrawItem& d) {
    SDL_Texture* texture = to.images.Get(to.imageRoot + "/" + d.text);
    if (texture == nullptr) return;
    // Both mods stay on the texture, so each draw sets them again rather than inherit the tint of
    // the last item that used it.
    SDL_SetTextureColorMod(texture, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(texture, d.color.a);
    const SDL_Rect dst = ToSdl(d.rect);
    SDL_RenderCopy(to.renderer, texture, nullptr, &dst);
}

// Clip rectangles nest: each is the intersection with the one in force.
class Clips {
public:
    explicit Clips(SDL_Renderer* renderer) : renderer_(renderer) {}
    void Push(const SDL_Rect& r) {
        SDL_Rect clip = r;
        // Spans 0 to 100 and 50 to 150 leave 50 to 100. Rectangles that don't overlap store an
        // empty clip, which keeps deeper pushes empty too, until the matching pop.
        if (!stack_.empty() && !SDL_IntersectRect(&r, &stack_.back(), &clip)) clip = {0, 0, 0, 0};
        stack_.push_back(clip);
        SDL_RenderSetClipRect(renderer_, &stack_.back());
    }
    // Restores the enclosing clip, or none at the outermost level; a pop without a push leaves
    // clipping off.
    void Pop() {
        if (!stack_.empty()) stack_.pop_back();
        SDL_RenderSetClipRect(renderer_, stack_.empty() ? nullptr : &stack_.back());
    }
    // A list that ends with pushes unpopped would otherwise leave its clip on the renderer for the
    // next frame.
    ~Clips() {
        if (!stack_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    }

private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Rect> stack_;
};

}  // namespace

void RenderDrawList(const frontend::DrawList& list, DrawTargets& to) {
    SDL_Renderer* renderer = to.renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Cleared before any item is drawn. When canvas and output are equal nothing is cleared, so
    // pixels that no item covers keep what the target held.
    if (list.canvas != list.output) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    Clips clips(renderer);
    for (const DrawItem& d : list.items) {
        switch (d.kind) {
            case DrawKind::Fill:
                Fill(renderer, d);
                break;
            case DrawKind::RoundFill: {
                const SDL_Rect dst = ToSdl(d.rect);
                if (SDL_Texture* shape =
                        to.shapes.RoundRect(dst.w, dst.h, d.radius, ToSdl(d.color)))
                    SDL_RenderCopy(renderer, shape, nullptr, &dst);
                break;
            }
            case DrawKind::Text:
                Text(to, d);
                break;
            case DrawKind::Image:
                Image(to, d);
                break;
            case DrawKind::Video:
                to.video.Draw(ToSdl(d.rect));
                break;
            case DrawKind::PushClip:
                clips.Push(ToSdl(d.rect));
                break;
            case DrawKind::PopClip:
                clips.Pop();
                break;
        }
    }
    // Comes after the loop, when no item of this list needs a cached texture any more.
    to.text.EndFrame();
    to.shapes.EndFrame();
}

}  // namespace tp::desktop
