#pragma once
// An episode written as data: its clips, what each clip's end does, the questions asked on
// its panels and where every answer leads. A StoryController plays it. Each entry keeps
// the JSON pointer it was read from, so lint can name the place of a problem.

#include <optional>
#include <string>
#include <vector>

#include "game/EpisodeSteps.h"
#include "platform/engine/FieldCodec.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

// A reference to a scene object as the story wrote it.
template <class Ref>
struct StoryLink {
    Ref ref;
    std::string path;   // as written
    std::string where;  // its JSON pointer
};

using ClipLink = StoryLink<ClipRef>;
using PanelLink = StoryLink<PanelRef>;

// What a clip's end does.
struct ClipEnd {
    enum class Kind { Nothing, Ask, Play, HandBack };
    Kind kind = Kind::Nothing;
    PanelLink panel;  // Ask: the question's panel to show
    ClipLink next;    // Play: the clip that follows
    int scene = -1;   // HandBack: the build index loaded after the interstitial
    std::string where;
};

struct StoryClip {
    ClipLink clip;
    ClipEnd end;
    std::string where;
};

// Where an answer leads: on to the next clip, which closes the question, or to a failure
// clip, which leaves it open.
struct AnswerPath {
    ClipLink clip;
    bool fails = false;
    bool offWhenRight = false;  // a failure clip the question's right answer turns off
    std::string where;
};

struct ButtonAnswer {
    StoryLink<tp::Handle<tp::ui::Button>> button;
    AnswerPath path;
    std::string where;
};

struct AcceptedText {
    std::string text;
    AnswerPath path;
    std::string where;
};

// Read as the episodes read typed answers: lower-cased, an optional exact length in UTF-16
// code units, compared exactly.
struct TypedAnswer {
    StoryLink<tp::Handle<tp::ui::InputField>> field;
    int letters = 0;   // 0: no length gate
    bool log = false;  // an accepted answer is written to the log
    std::vector<AcceptedText> accept;
    std::optional<AnswerPath> otherwise;  // any other text that passes the gate
    std::string where;
};

struct StoryQuestion {
    PanelLink panel;
    std::vector<ButtonAnswer> buttons;
    std::optional<TypedAnswer> typed;
    std::string where;
};

namespace tp {

template <>
struct FieldCodec<StoryClip> {
    static void Read(StoryClip& out, const nlohmann::json& j, FieldContext& ctx);
};

template <>
struct FieldCodec<StoryQuestion> {
    static void Read(StoryQuestion& out, const nlohmann::json& j, FieldContext& ctx);
};

}  // namespace tp
