#include "game/StoryData.h"

#include <initializer_list>
#include <string_view>

namespace tp {
namespace {

using nlohmann::json;

std::string KeyList(std::initializer_list<std::string_view> keys) {
    std::string out;
    for (std::string_view k : keys) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

bool ExpectObject(const json& j, std::string_view what, FieldContext& ctx) {
    if (j.is_object()) return true;
    ctx.Error("expected " + std::string(what) + ", found " + JsonTypeName(j));
    return false;
}

void UnknownKey(const std::string& key, std::string_view entry,
                std::initializer_list<std::string_view> keys, FieldContext& ctx) {
    FieldScope scope(ctx, key);
    ctx.Error("unknown key '" + key + "' (" + std::string(entry) + " has " + KeyList(keys) + ")");
}

template <class Ref>
void ReadLink(StoryLink<Ref>& out, const std::string& key, const json& value, FieldContext& ctx) {
    FieldScope scope(ctx, key);
    out.where = ctx.Pointer();
    if (value.is_string()) out.path = value.get<std::string>();
    FieldCodec<Ref>::Read(out.ref, value, ctx);
}

void ReadInt(int& out, const std::string& key, const json& value, FieldContext& ctx) {
    FieldScope scope(ctx, key);
    FieldCodec<int>::Read(out, value, ctx);
}

void ReadBool(bool& out, const std::string& key, const json& value, FieldContext& ctx) {
    FieldScope scope(ctx, key);
    FieldCodec<bool>::Read(out, value, ctx);
}

// A non-empty array of entries. The list is sized first: references resolve into it later.
template <class T>
void ReadList(std::vector<T>& out, const std::string& key, const json& value, std::string_view what,
              void (*readOne)(T&, const json&, FieldContext&), FieldContext& ctx) {
    FieldScope scope(ctx, key);
    if (!value.is_array() || value.empty())
        return ctx.Error("expected a non-empty array of " + std::string(what) + ", found " +
                         JsonTypeName(value));
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        FieldScope item(ctx, std::to_string(i));
        readOne(out[i], value[i], ctx);
    }
}

// The keys of an answer's path; true when the key was one of them.
bool ReadPathKey(AnswerPath& path, const std::string& key, const json& value, FieldContext& ctx) {
    if (key == "play" || key == "fail") {
        if (!path.clip.where.empty()) {
            FieldScope scope(ctx, key);
            ctx.Error("an answer leads either on (play) or to a failure clip (fail), not both");
            return true;
        }
        path.fails = key == "fail";
        ReadLink(path.clip, key, value, ctx);
        return true;
    }
    if (key == "offWhenRight") {
        ReadBool(path.offWhenRight, key, value, ctx);
        return true;
    }
    return false;
}

void CheckPath(const AnswerPath& path, FieldContext& ctx) {
    if (path.clip.where.empty())
        ctx.Error("missing 'play' (the clip it leads on to) or 'fail' (its failure clip)");
    else if (path.offWhenRight && !path.fails)
        ctx.Error("'offWhenRight' belongs to a failure clip ('fail'), not to 'play'");
}

void ReadOtherwise(AnswerPath& out, const json& j, FieldContext& ctx) {
    out.where = ctx.Pointer();
    if (!ExpectObject(j, "{\"play\": CLIP} or {\"fail\": CLIP}", ctx)) return;
    for (const auto& [key, value] : j.items())
        if (!ReadPathKey(out, key, value, ctx))
            UnknownKey(key, "the path of any other text", {"play", "fail", "offWhenRight"}, ctx);
    CheckPath(out, ctx);
}

void ReadAccepted(AcceptedText& out, const json& j, FieldContext& ctx) {
    out.where = ctx.Pointer();
    out.path.where = out.where;
    if (!ExpectObject(j, "an accepted answer {\"text\": ..., \"play\": CLIP}", ctx)) return;
    bool hasText = false;
    for (const auto& [key, value] : j.items()) {
        if (key == "text") {
            FieldScope scope(ctx, key);
            FieldCodec<std::string>::Read(out.text, value, ctx);
            hasText = true;
        } else if (!ReadPathKey(out.path, key, value, ctx)) {
            UnknownKey(key, "an accepted answer", {"text", "play", "fail", "offWhenRight"}, ctx);
        }
    }
    if (!hasText) ctx.Error("missing 'text' (the answer, in lower case)");
    CheckPath(out.path, ctx);
}

void ReadTyped(TypedAnswer& out, const json& j, FieldContext& ctx) {
    out.where = ctx.Pointer();
    if (!ExpectObject(j, "a typed answer {\"field\": ..., \"accept\": [...]}", ctx)) return;
    for (const auto& [key, value] : j.items()) {
        if (key == "field") {
            ReadLink(out.field, key, value, ctx);
        } else if (key == "letters") {
            ReadInt(out.letters, key, value, ctx);
            if (out.letters < 1) {
                FieldScope scope(ctx, key);
                ctx.Error("the length gate must be 1 or more letters");
            }
        } else if (key == "log") {
            ReadBool(out.log, key, value, ctx);
        } else if (key == "accept") {
            ReadList(out.accept, key, value, "accepted answers", ReadAccepted, ctx);
        } else if (key == "otherwise") {
            FieldScope scope(ctx, key);
            out.otherwise.emplace();
            ReadOtherwise(*out.otherwise, value, ctx);
        } else {
            UnknownKey(key, "a typed answer", {"field", "letters", "log", "accept", "otherwise"},
                       ctx);
        }
    }
    if (out.field.where.empty()) ctx.Error("missing 'field' (the path of its text field)");
    if (out.accept.empty() && !j.contains("accept"))
        ctx.Error("missing 'accept' (the accepted answers and where each leads)");
}

void ReadButton(ButtonAnswer& out, const json& j, FieldContext& ctx) {
    out.where = ctx.Pointer();
    out.path.where = out.where;
    if (!ExpectObject(j, "a button answer {\"button\": ..., \"play\": CLIP}", ctx)) return;
    for (const auto& [key, value] : j.items()) {
        if (key == "button")
            ReadLink(out.button, key, value, ctx);
        else if (!ReadPathKey(out.path, key, value, ctx))
            UnknownKey(key, "a button answer", {"button", "play", "fail", "offWhenRight"}, ctx);
    }
    if (out.button.where.empty()) ctx.Error("missing 'button' (the path of the button)");
    CheckPath(out.path, ctx);
}

void ReadEnd(ClipEnd& out, const json& j, FieldContext& ctx) {
    out.where = ctx.Pointer();
    if (!ExpectObject(j, "{\"ask\": PANEL}, {\"play\": CLIP} or {\"handBack\": SCENE}", ctx))
        return;
    if (j.size() != 1)
        return ctx.Error(
            "a clip's end does one thing: ask (a panel), play (a clip) or handBack "
            "(a scene index)");
    const auto entry = j.begin();
    const std::string key = entry.key();
    const json& value = entry.value();
    if (key == "ask") {
        out.kind = ClipEnd::Kind::Ask;
        ReadLink(out.panel, key, value, ctx);
    } else if (key == "play") {
        out.kind = ClipEnd::Kind::Play;
        ReadLink(out.next, key, value, ctx);
    } else if (key == "handBack") {
        out.kind = ClipEnd::Kind::HandBack;
        ReadInt(out.scene, key, value, ctx);
        if (out.scene < 0) {
            FieldScope scope(ctx, key);
            ctx.Error("a scene index is 0 or more");
        }
    } else {
        UnknownKey(key, "a clip's end", {"ask", "play", "handBack"}, ctx);
    }
}

}  // namespace

void FieldCodec<StoryClip>::Read(StoryClip& out, const json& j, FieldContext& ctx) {
    out.where = ctx.Pointer();
    if (!ExpectObject(j, "a clip {\"clip\": PATH, \"end\": ...}", ctx)) return;
    for (const auto& [key, value] : j.items()) {
        if (key == "clip") {
            ReadLink(out.clip, key, value, ctx);
        } else if (key == "end") {
            FieldScope scope(ctx, key);
            ReadEnd(out.end, value, ctx);
        } else {
            UnknownKey(key, "a clip", {"clip", "end"}, ctx);
        }
    }
    if (out.clip.where.empty()) ctx.Error("missing 'clip' (the path of the clip's object)");
}

void FieldCodec<StoryQuestion>::Read(StoryQuestion& out, const json& j, FieldContext& ctx) {
    out.where = ctx.Pointer();
    if (!ExpectObject(j, "a question {\"panel\": PATH, \"buttons\" or \"typed\": ...}", ctx))
        return;
    for (const auto& [key, value] : j.items()) {
        if (key == "panel") {
            ReadLink(out.panel, key, value, ctx);
        } else if (key == "buttons") {
            ReadList(out.buttons, key, value, "button answers", ReadButton, ctx);
        } else if (key == "typed") {
            FieldScope scope(ctx, key);
            out.typed.emplace();
            ReadTyped(*out.typed, value, ctx);
        } else {
            UnknownKey(key, "a question", {"panel", "buttons", "typed"}, ctx);
        }
    }
    if (out.panel.where.empty()) ctx.Error("missing 'panel' (the path of the question's panel)");
    if (j.contains("buttons") == j.contains("typed"))
        ctx.Error("a question is answered either with 'buttons' or with 'typed'");
}

}  // namespace tp
