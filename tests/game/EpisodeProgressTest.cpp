// Finished episodes: marked when the final clip has played to its end, remembered in the
// config folder, and ticked on the menu's buttons.

#include <gtest/gtest.h>

#include "game/MenuReturn.h"
#include "platform/engine/ConfigFolderStorage.h"
#include "platform/engine/PlayerProfile.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Runs three inline scenes, which take build indices 0 (splash), 1 (menu) and 2 (episode), and
// checks when an episode counts as finished. A test plays clips in scene 2, then looks at the
// outcome in two places: the Finished child of a menu button once scene 1 is loaded again, and a
// profile read afresh from the config folder.
const std::string kSplash = R"({"name": "splash", "objects": []})";
const std::string kMenu = R"({"name": "menu", "objects": [
    {"name": "Episode1", "components": [{"type": "EpisodeTick", "episode": "episode1", "tick": "Episode1/Finished"}],
     "children": [{"name": "Finished", "active": false}]},
    {"name": "Episode2", "components": [{"type": "EpisodeTick", "episode": "episode2", "tick": "Episode2/Finished"}],
     "children": [{"name": "Finished", "active": false}]}]})";
// First starts by itself and Final waits for Play, so a test decides whether the clip named by
// finalClip ever runs.
const std::string kEpisode = R"({"name": "episode1", "objects": [
    {"name": "First", "components": [{"type": "VideoPlayer", "clip": "a.mp4", "length": 1, "playOnAwake": true}]},
    {"name": "Final", "components": [{"type": "VideoPlayer", "clip": "b.mp4", "length": 1}]},
    {"name": "Progress", "components": [{"type": "EpisodeFinish", "episode": "episode1", "finalClip": "Final"},
                                        {"type": "MenuReturn"}]}]})";

class EpisodeProgress : public EngineFixture {
protected:
    EpisodeProgress() {
        options.configDir = (content.root() / "config").string();
        Start({kSplash, kMenu, kEpisode});
    }
    void Load(int index) {
        engine.LoadScene(index);
        Frames(2);
    }
    bool Ticked(const std::string& episode) {
        // Needs the menu to be the loaded scene, because the object found is dereferenced at once.
        return Obj(episode + "/Finished")->activeInHierarchy();
    }
    bool Remembered(const std::string& episode) {
        // A new profile over the same folder each time, so the answer comes from what was stored
        // and not from the running engine's memory.
        return PlayerProfile(std::make_unique<ConfigFolderStorage>(options.configDir))
            .finished(episode);
    }
};

TEST_F(EpisodeProgress, TheFinalClipsEndMarksTheEpisodeAndTheMenuTicksIt) {
    Load(1);
    EXPECT_FALSE(Ticked("Episode1"));
    Load(2);
    Seconds(1.2);  // the first clip's end is not the episode's
    EXPECT_FALSE(Remembered("episode1"));
    Get<video::VideoPlayer>("Final")->Play();
    // Outlasts the 1 s clip by 0.2 s.
    Seconds(1.2);
    EXPECT_TRUE(Remembered("episode1"));
    Load(1);
    EXPECT_TRUE(Ticked("Episode1"));
    EXPECT_FALSE(Ticked("Episode2"));
    // The tick is part of the menu as it loads, not a change the trace reports.
    for (const auto& line : TakeTrace())
        EXPECT_EQ(line.find("Finished"), std::string::npos) << line;
}

TEST_F(EpisodeProgress, LeavingBeforeTheEndMarksNothing) {
    Load(2);
    Get<video::VideoPlayer>("Final")->Play();
    Seconds(0.5);
    Get<MenuReturn>("Progress")->OpenMainMenu();
    Frames(2);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    // Longer than the 0.5 s the clip had left, so a mark made late by the abandoned clip would
    // show up below.
    Seconds(2);
    EXPECT_FALSE(Ticked("Episode1"));
    EXPECT_FALSE(Remembered("episode1"));
}

}  // namespace
}  // namespace tp::testing
