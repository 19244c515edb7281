/*
 * Builds scene JSON from a layout, starts the engine on it, and then plays the part of the user:
 * running frames, typing and clicking. Load has to come first, because the other helpers find
 * objects by the names it wrote. PlayOut normally comes before an answer, since the panels start
 * hidden and the controller shows one when its clip ends. The ASSERT checks return from the helper
 * alone, so the calling test runs on after a failure.
 */
#include "tests/game/EpisodeFixture.h"

#include "game/EpisodeTypes.h"
#include "platform/ui/Widgets.h"

namespace tp::testing {
namespace {

using nlohmann::json;

json Listener(const std::string& op) {
    return json::array({{{"target", "Controller"}, {"op", op}}});
}

json ButtonObject(const std::string& name, const std::string& op) {
    return {{"name", name}, {"components", json::array({{{"type", "Button"}, {"onClick", Listener(op)}}})}};
}

}  // namespace

// The scene names its components by type, so the types have to be registered before Load; the
// registry is global, and each test's fixture registers them again.
EpisodeFixture::EpisodeFixture() { RegisterEpisodeTypes(TypeRegistry::Global()); }

void EpisodeFixture::Load(const EpisodeLayout& layout) {
    json controller = {{"type", layout.controller}};
    json objects = json::array();
    for (const auto& p : layout.textPanels) {
        controller[p.name] = p.name;
        json field = {{"name", "Field"},
                      {"components", json::array({{{"type", "InputField"}, {"onEndEdit", Listener(p.op)}}})}};
        objects.push_back({{"name", p.name}, {"active", false}, {"children", json::array({field})}});
    }
    for (const auto& p : layout.buttonPanels) {
        controller[p.name] = p.name;
        objects.push_back({{"name", p.name},
                           {"active", false},
                           {"children", json::array({ButtonObject("RightAnswer", p.rightOp),
                                                     ButtonObject("WrongAnswer", p.wrongOp)})}});
    }
    for (size_t i = 0; i < layout.clips.size(); ++i) {
        const std::string& name = layout.clips[i];
        controller[name] = name;
        json player = {{"type", "VideoPlayer"}, {"clip", name + ".mp4"}, {"length", kClipSeconds}};
        if (i == 0) player["playOnAwake"] = true;
        objects.push_back({{"name", name}, {"active", i == 0}, {"components", json::array({player})}});
    }
    // Added after the loops because the controller is copied into the list here, so fields set
    // later would be lost.
    objects.push_back({{"name", "Controller"}, {"components", json::array({controller})}});
    json scene = {{"name", "episode"}, {"objects", objects}};
    Start({scene.dump(), R"({"name": "menu", "objects": []})"});
}

void EpisodeFixture::PlayOut(const std::string& clip) {
    video::VideoPlayer* player = Clip(clip);
    ASSERT_NE(player, nullptr) << clip;
    ASSERT_TRUE(player->isPlaying()) << clip << " is not playing";
    // At 60 frames a second a clip of 1.0 takes 60 frames; i runs from 0 to 62, which allows 63
    // before the test fails.
    for (int i = 0; i <= static_cast<int>(kClipSeconds * 60) + 2 && !player->ended(); ++i) Frame();
    ASSERT_TRUE(player->ended()) << clip << " did not end";
}

void EpisodeFixture::Type(const std::string& panel, const std::string& text) {
    auto* field = Get<ui::InputField>(panel + "/Field");
    ASSERT_NE(field, nullptr) << panel;
    ASSERT_TRUE(Obj(panel)->activeInHierarchy()) << panel << " is hidden";
    field->SetText(text);
    field->EndEdit();
}

void EpisodeFixture::Press(const std::string& buttonPath) {
    auto* button = Get<ui::Button>(buttonPath);
    ASSERT_NE(button, nullptr) << buttonPath;
    ASSERT_TRUE(button->Click()) << buttonPath << " cannot be pressed";
}

std::string EpisodeFixture::FieldText(const std::string& panel) const {
    auto* field = Get<ui::InputField>(panel + "/Field");
    // The marker keeps a missing field from passing for an empty one.
    return field != nullptr ? field->text : "(no field)";
}

bool EpisodeFixture::Refused(const std::string& panel) const {
    auto* field = Get<ui::InputField>(panel + "/Field");
    return field != nullptr && field->refused();
}

bool EpisodeFixture::Active(const std::string& name) const {
    GameObject* o = Obj(name);
    // A missing object counts as inactive; the flag read is the object's own, not its parents'.
    return o != nullptr && o->activeSelf();
}

std::vector<std::string> EpisodeFixture::InfoLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
        if (l.level == LogLevel::Info) out.push_back(l.text);
    return out;
}

}  // namespace tp::testing
