#include "apps/runner/StoryMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "platform/ui/Widgets.h"

namespace tp::runner {
namespace {

// A DOT string: quotes and backslashes escaped, a line break a centred line, and every other
// control character shown as \xNN (raw, it ends up in the SVG, where XML allows none).
std::string DotString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // As a signed char, a UTF-8 byte above 0x7f would be negative and pass for a control
        // character; unsigned, it goes through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7f) {
            char code[8];
            // Two backslashes are written because DOT reads them as one: byte 0x1b becomes \\x1b
            // in the file and is drawn as \x1b. That is five characters and the terminator, within
            // the eight of the buffer.
            std::snprintf(code, sizeof code, "\\\\x%02x", u);
            out += code;
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + "\"";
}

const char* NodeStyle(MapNode::Kind kind) {
    switch (kind) {
        case MapNode::Kind::Start:
            return "shape=plaintext, fontcolor=\"#495057\"";
        case MapNode::Kind::Clip:
            return "shape=box, style=\"rounded,filled\", fillcolor=\"#dbe4ff\"";
        case MapNode::Kind::Question:
            return "shape=box, style=\"filled\", fillcolor=\"#fff3bf\"";
        case MapNode::Kind::End:
            return "shape=box, peripheries=2, style=\"filled\", fillcolor=\"#d3f9d8\"";
    }
    return "";
}

const char* EdgeStyle(MapEdge::Kind kind) {
    switch (kind) {
        case MapEdge::Kind::Follows:
            return "color=\"#868e96\"";
        case MapEdge::Kind::Answer:
            return "color=\"#2b8a3e\", fontcolor=\"#2b8a3e\", penwidth=1.5";
        case MapEdge::Kind::Failure:
            return "color=\"#c92a2a\", fontcolor=\"#c92a2a\"";
        case MapEdge::Kind::Again:
            return "color=\"#c92a2a\", fontcolor=\"#c92a2a\", style=dashed";
        case MapEdge::Kind::HandBack:
            return "color=\"#2b8a3e\", fontcolor=\"#2b8a3e\", style=bold";
    }
    return "";
}

bool IsWidget(const GameObject& o) {
    return o.GetComponent<ui::Button>() != nullptr || o.GetComponent<ui::InputField>() != nullptr;
}

const ui::Text* FirstText(const GameObject& o, bool skipWidgets) {
    // Depth first, an object's own text before its children's. skipWidgets is tested on children
    // only, so the object asked about is never skipped itself. The result points into the object
    // and is null when no text is found.
    if (auto* t = o.GetComponent<ui::Text>(); t != nullptr && !t->text.empty()) return t;
    for (const auto& child : o.children()) {
        if (skipWidgets && IsWidget(*child)) continue;
        if (const ui::Text* t = FirstText(*child, skipWidgets)) return t;
    }
    return nullptr;
}

}  // namespace

void StoryMap::AddNode(MapNode node) {
    // The first node with an id wins; a later one is dropped even if its label or kind differs.
    if (nodeIds_.insert(node.id).second) nodes_.push_back(std::move(node));
}

void StoryMap::AddEdge(MapEdge edge) {
    std::string key = edge.from;
    for (const std::string* part : {&edge.to, &edge.label}) {
        // The zero byte keeps the parts apart: without it, "a" to "bc" and "ab" to "c" would give
        // the same key. The key is complete before the edge is moved from.
        key += '\0';
        key += *part;
    }
    key += '\0';
    key += std::to_string(static_cast<int>(edge.kind));
    if (edgeKeys_.insert(std::move(key)).second) edges_.push_back(std::move(edge));
}

std::string StoryMap::ToDot() const {
    std::string out = fmt::format(
        "digraph {} {{\n"
        "  label={};\n  labelloc=t;\n  fontname=\"DejaVu Sans\";\n  rankdir=TB;\n  nodesep=0.7;\n"
        "  node [fontname=\"DejaVu Sans\", fontsize=11];\n"
        "  edge [fontname=\"DejaVu Sans\", fontsize=10];\n",
        DotString(title_), DotString(title_));
    for (const MapNode& n : nodes_)
        out += fmt::format("  {} [label={}, {}];\n", DotString(n.id), DotString(n.label),
                           NodeStyle(n.kind));
    for (const MapEdge& e : edges_) {
        std::string label = e.label.empty() ? "" : fmt::format("label={}, ", DotString(e.label));
        out += fmt::format("  {} -> {} [{}{}];\n", DotString(e.from), DotString(e.to), label,
                           EdgeStyle(e.kind));
    }
    return out + "}\n";
}

std::string ClipNodeId(const GameObject& clip) {
    return "clip " + clip.Path();
}
std::string QuestionNodeId(const GameObject& panel) {
    return "question " + panel.Path();
}
std::string EndNodeId(int scene) {
    return "scene " + std::to_string(scene);
}

std::string CaptionOf(const GameObject& object) {
    // A button's caption may sit in a widget nested in it, so nothing is skipped there; on a panel
    // the widgets are skipped, or an answer's caption could be taken for the question.
    const ui::Text* t = FirstText(object, !IsWidget(object));
    return t != nullptr ? t->text : object.name();
}

std::string Quoted(const std::string& typed) {
    return "\u201c" + typed + "\u201d";
}

}  // namespace tp::runner
