#pragma once
// A small episode scene for controller tests: the controller, one object per answer panel
// (a text field or a right and a wrong button, bound to the controller's operations, hidden
// at start), one clip object per clip (a fixed length, so no file is needed; the first plays
// on awake, the others inactive), and a stub menu as scene 1.

#include <string>
#include <vector>

#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {

struct TextPanel {
    std::string name;
    std::string op;  // called with the field's text when editing ends
};

struct ButtonPanel {
    std::string name;
    std::string rightOp;
    std::string wrongOp;
};

struct EpisodeLayout {
    std::string controller;  // the manager's type name
    std::vector<TextPanel> textPanels;
    std::vector<ButtonPanel> buttonPanels;
    std::vector<std::string> clips;  // the first plays on awake
};

inline constexpr double kClipSeconds = 1.0;

class EpisodeFixture : public EngineFixture {
protected:
    EpisodeFixture();

    // Loads the episode as scene 0; the controller has woken and starts in the next frame.
    void Load(const EpisodeLayout& layout);

    // Runs frames until the clip ends (failing the test if it does not within its length).
    void PlayOut(const std::string& clip);
    void Type(const std::string& panel, const std::string& text);
    void Press(const std::string& buttonPath);
    std::string FieldText(const std::string& panel) const;
    // Whether the panel's field turned down the answer it last ended.
    bool Refused(const std::string& panel) const;

    bool Active(const std::string& name) const;
    video::VideoPlayer* Clip(const std::string& name) const { return Get<video::VideoPlayer>(name); }
    // Information lines of the log, in order.
    std::vector<std::string> InfoLines() const;

    template <class T>
    T* Controller() const {
        return Get<T>("Controller");
    }
};

using Lines = std::vector<std::string>;

}  // namespace tp::testing
