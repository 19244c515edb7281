/*
 * Breaks text into positioned lines and caches the results. LayOutText first shortens the text
 * until its estimated picture fits the pixel limit, then breaks it, measures each line, sizes the
 * block and last sets the offsets, which depend on the block's final width. TextLayouts keeps
 * blocks by text, size, wrap width and alignment; it relies on EndFrame being called once a frame
 * to age them out.
 */
#include "platform/frontend/TextLayout.h"

#include <algorithm>

#include "platform/ui/DrawLimits.h"
#include "platform/ui/LineBreak.h"

namespace tp::frontend {
namespace {

// Frames a layout may go unused before it is dropped.
constexpr long kKeepFrames = 120;

// About how many pixels the text's picture takes: its lines, wrapped to wrapWidth, by its
// widest line.
long EstimatedPixels(std::string_view text, int pixelSize, int wrapWidth, TextMeasure& measure) {
    long width = 0, lines = 0;
    // The bound includes the text's size so that an empty line after a final newline is counted
    // too.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const long wide =
            end > start ? std::max(0, measure.Width(std::string(text.substr(start, end - start)),
                                                    pixelSize))
                        : 0;
        if (wrapWidth > 0) {
            // Rounds up: 250 pixels wrapped to 100 make 3 lines. An empty line still takes one.
            lines += std::max(1L, (wide + wrapWidth - 1) / wrapWidth);
            width = std::max(width, std::min<long>(wide, wrapWidth));
        } else {
            lines += 1;
            width = std::max(width, wide);
        }
        start = end + 1;
    }
    return width * lines * std::max(1, measure.LineStep(pixelSize));
}

}  // namespace

// Finds the fit from Width alone, by measuring candidate pieces of the text.
std::size_t TextMeasure::Fit(const std::string& text, int maxWidth, int pixelSize) {
    return ui::FitByWidth(text, static_cast<float>(maxWidth),
                          [&](std::string_view s) {
                              return static_cast<float>(Width(std::string(s), pixelSize));
                          })
        .chars;
}

TextBlock LayOutText(std::string_view text, int pixelSize, int wrapWidth, Align align,
                     TextMeasure& measure) {
    // Negative widths become 0, the one value that means no wrapping in the tests below.
    wrapWidth = std::max(0, wrapWidth);
    std::string_view drawn = ui::DrawnText(text);
    // Asks for half the bytes each round, which reaches the limit in few measurements but may cut
    // more than strictly needed.
    while (!drawn.empty() &&
           EstimatedPixels(drawn, pixelSize, wrapWidth, measure) > ui::kMaxTextSurfacePixels)
        drawn = ui::Utf8Prefix(drawn, drawn.size() / 2);
    TextBlock block;
    const std::string whole(drawn);
    const int wholeWidth = whole.empty() ? 0 : measure.Width(whole, pixelSize);
    // Empty text, or a measure that reports no width, gives a block without lines.
    if (wholeWidth <= 0) return block;

    const auto spans = ui::BreakLines(whole, wrapWidth > 0, [&](std::string_view rest) {
        return measure.Fit(std::string(rest), wrapWidth, pixelSize);
    });
    int widest = 0;
    for (const auto& s : spans) {
        TextLine line;
        line.text = whole.substr(s.begin, s.end - s.begin);
        line.width = line.text.empty() ? 0 : measure.Width(line.text, pixelSize);
        widest = std::max(widest, line.width);
        block.lines.push_back(std::move(line));
    }
    const int count = static_cast<int>(block.lines.size());
    // A wrapped block keeps the full wrapWidth when it has several lines or is not left-aligned,
    // so that centring and right alignment refer to the width asked for.
    if (wrapWidth == 0)
        block.width = count > 1 ? widest : wholeWidth;
    else if (count <= 1 && align == Align::Left)
        block.width = std::min(wrapWidth, wholeWidth);
    else
        block.width = wrapWidth;
    block.step = measure.LineStep(pixelSize);
    // With a drawn height of 22, a step of 20 and three lines, the block is 22 + 40 = 62 high.
    block.height =
        std::max(measure.Height(whole, pixelSize), block.step) + block.step * (count - 1);
    for (auto& line : block.lines) {
        if (align == Align::Right)
            line.x = block.width - line.width;
        else if (align == Align::Center)
            line.x = block.width / 2 - line.width / 2;
    }
    return block;
}

const TextBlock& TextLayouts::Get(const std::string& text, int pixelSize, int wrapWidth,
                                  Align align) {
    // Clamped as in LayOutText, so -1 and 0 share one entry.
    Key key{text, pixelSize, std::max(0, wrapWidth), align};
    auto it = kept_.find(key);
    if (it == kept_.end()) {
        ++layouts_;
        it = kept_
                 .emplace(std::move(key),
                          Entry{LayOutText(text, pixelSize, wrapWidth, align, measure_), 0})
                 .first;
    }
    // Marks the entry as used in this frame. Map entries do not move, so the returned reference
    // outlives further calls to Get and ends when EndFrame drops the entry.
    it->second.lastUsed = frame_;
    return it->second.block;
}

void TextLayouts::EndFrame() {
    ++frame_;
    // An entry last used in frame 0 survives while frame_ is at most 120 and goes when it reaches
    // 121.
    std::erase_if(kept_, [&](const auto& kv) { return frame_ - kv.second.lastUsed > kKeepFrames; });
}

}  // namespace tp::frontend
