// What a player sees, drawn headless with --render and read back from the screenshots: the
// widgets, a playing clip, a switch between clips, and the game's own menu and ad screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/desktop/PngImage.h"
#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::desktop {
namespace {

using testing::ProgramResult;
using testing::RunProgram;

struct Box {
    int x, y, w, h;
};

// Pixels of the box whose colour is more than `tolerance` (0-255, any channel) from `colour`.
double ShareUnlike(const RgbaImage& img, Box b, const int colour[3], int tolerance) {
    long unlike = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            const auto* p = img.At(x, y);
            for (int c = 0; c < 3; ++c)
                if (std::abs(p[c] - colour[c]) > tolerance) {
                    ++unlike;
                    break;
                }
        }
    return static_cast<double>(unlike) / (static_cast<double>(b.w) * b.h);
}

// A box is blank when nearly every pixel has the colour of its first one.
bool Blank(const RgbaImage& img, Box b) {
    const auto* p = img.At(b.x, b.y);
    const int first[3] = {p[0], p[1], p[2]};
    return ShareUnlike(img, b, first, 12) < 0.01;
}

double MeanDifference(const RgbaImage& a, const RgbaImage& b, Box box) {
    double sum = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
    return sum / (3.0 * box.w * box.h);
}

// The middle of a box is mostly of the given colour (its label may cover the rest).
bool MostlyOf(const RgbaImage& img, Box b, const int colour[3]) {
    return ShareUnlike(img, b, colour, 16) < 0.5;
}

class Render : public ::testing::Test {
protected:
    // Plays a script on a scene file with --render; "@NAME" in it is a file in the temp folder.
    ProgramResult Play(const std::string& scene, std::string script,
                       std::vector<std::string> extra = {}) {
        for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
            script.replace(at, 1, content.root().string() + "/");
        content.Write("scene.json", scene);
        std::vector<std::string> args = {"--headless", "--render", "--script", "-",
                                         "--scene", (content.root() / "scene.json").string(),
                                         "--content", content.root().string(),
                                         "--clips", TAPEPLAY_CLIPS_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        content.Write("fonts/DejaVuSans.ttf", Font());
        return RunProgram(testing::PlayerPath(), args, script);
    }
    std::string Shot(const std::string& name) const { return (content.root() / name).string(); }
    RgbaImage Load(const std::string& name) {
        RgbaImage img;
        std::string error;
        EXPECT_TRUE(ReadPng(Shot(name), img, error)) << error;
        EXPECT_EQ(img.width, 1280);
        EXPECT_EQ(img.height, 720);
        return img;
    }
    static std::string Font() {
        std::ifstream in(std::string(TAPEPLAY_CONTENT_DIR) + "/fonts/DejaVuSans.ttf", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testing::TempContent content;
};

// Two clips: the first plays at once; the Right button starts the second.
std::string Scene(bool secondFirst = false) {
    return std::string(R"({"name": "panel", "objects": [
  {"name": "First", "components": [{"type": "VideoPlayer", "clip": "tape1/Tape1Scene1.mp4",
                                    "playOnAwake": )") + (secondFirst ? "false" : "true") + R"(}]},
  {"name": "Second", "components": [{"type": "VideoPlayer", "clip": "tape1/Tape1Scene2.mp4",
                                     "playOnAwake": )" + (secondFirst ? "true" : "false") + R"(}]},
  {"name": "Canvas", "children": [
    {"name": "Panel", "components": [{"type": "Rect", "rect": [140, 450, 1000, 240]},
                                     {"type": "Image", "color": [0.1, 0.1, 0.12, 0.9]}], "children": [
      {"name": "Right", "components": [{"type": "Rect", "rect": [40, 70, 440, 100]},
                                       {"type": "Image", "color": [0.2, 0.6, 0.3, 1]},
                                       {"type": "Button", "onClick": [{"target": "Second", "op": "Play"}]}],
       "children": [{"name": "Label", "components": [{"type": "Rect", "rect": [0, 0, 440, 100]},
                                                     {"type": "Text", "text": "Step slowly", "size": 34}]}]},
      {"name": "Wrong", "components": [{"type": "Rect", "rect": [520, 70, 440, 100]},
                                       {"type": "Image", "color": [0.7, 0.2, 0.2, 1]},
                                       {"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Rect", "rect": [0, 0, 440, 100]},
                                                     {"type": "Text", "text": "Run", "size": 34}]}]}]},
    {"name": "Field", "components": [{"type": "Rect", "rect": [440, 40, 400, 70]},
                                     {"type": "Image", "color": [0.95, 0.95, 0.95, 1]},
                                     {"type": "InputField", "placeholder": "Type here"}]}]}]})";
}

constexpr Box kRight{180, 520, 440, 100};
constexpr Box kWrong{660, 520, 440, 100};
constexpr Box kField{440, 40, 400, 70};
constexpr Box kVideo{0, 130, 1280, 300};  // between the field and the panel

TEST_F(Render, AnswerButtonsAndATextFieldWithTypedText) {
    auto r = Play(Scene(), "wait 0.5\nscreenshot @before.png\ntype Field \"apple\"\nwait 0.1\n"
                           "screenshot @after.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    RgbaImage before = Load("before.png"), after = Load("after.png");

    const int green[3] = {51, 153, 77}, red[3] = {179, 51, 51}, field[3] = {242, 242, 242};
    EXPECT_TRUE(MostlyOf(before, kRight, green));
    EXPECT_TRUE(MostlyOf(before, kWrong, red));
    // Each button carries its label: light pixels unlike the button's colour.
    EXPECT_GT(ShareUnlike(before, {kRight.x + 20, kRight.y + 20, 400, 60}, green, 60), 0.02);
    EXPECT_GT(ShareUnlike(before, {kWrong.x + 150, kWrong.y + 20, 140, 60}, red, 60), 0.02);

    // The placeholder shows before typing; the typed word replaces it.
    Box text{kField.x + 10, kField.y + 8, 200, 54};
    EXPECT_TRUE(MostlyOf(before, kField, field));
    EXPECT_FALSE(Blank(before, text));
    EXPECT_FALSE(Blank(after, text));
    EXPECT_GT(MeanDifference(before, after, text), 2.0);
    EXPECT_GT(ShareUnlike(after, text, field, 120), ShareUnlike(before, text, field, 120))
        << "typed text is darker than the grey placeholder";
}

TEST_F(Render, APlayingClipMovesAndASwitchShowsTheNewClipOnTheNextFrame) {
    const std::string metrics = Shot("metrics.jsonl");
    // One frame after the click the second clip must be on screen, at its first frame.
    auto r = Play(Scene(), "wait 0.5\nscreenshot @a.png\nwait 0.5\nscreenshot @b.png\nclick Right\n"
                           "wait 0.016\nscreenshot @switched.png\n",
                  {"--metrics", metrics});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto ref = Play(Scene(true), "wait 0.016\nscreenshot @reference.png\n");
    ASSERT_EQ(ref.exitCode, 0) << ref.err;

    RgbaImage a = Load("a.png"), b = Load("b.png"), switched = Load("switched.png"),
              reference = Load("reference.png");
    EXPECT_FALSE(Blank(a, kVideo));
    EXPECT_GT(MeanDifference(a, b, kVideo), 0.5) << "the picture moves as the clip plays";
    EXPECT_GT(MeanDifference(b, switched, kVideo), 2.0) << "the other clip is on screen";
    EXPECT_EQ(MeanDifference(switched, reference, {0, 0, 1280, 720}), 0.0)
        << "the frame after the switch is the second clip's first frame";

    // The metrics say the same: no frame of anything else between the two clips.
    std::ifstream in(metrics);
    std::string line, previous;
    int frames = 0;
    bool seenSecond = false;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        if (j["type"] != "frame") continue;
        ++frames;
        if (!seenSecond && j["clip"] == "Second") {
            seenSecond = true;
            EXPECT_EQ(j["frame"], 0);
            EXPECT_EQ(nlohmann::json::parse(previous)["clip"], "First");
        }
        previous = line;
    }
    EXPECT_TRUE(seenSecond);
    EXPECT_GE(frames, 60);
}

// A text of endless lines, a line of 100,000 characters and rectangles far beyond the int range
// draw as their bounded part: the run ends with its screenshot instead of taking minutes and
// gigabytes, and no float reaches an int out of range.
TEST_F(Render, LongTextsAndHugeRectanglesDrawBounded) {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back(
        {{"name", "Lines"},
         {"components",
          {{{"type", "Text"}, {"text", std::string(30000, '\n') + "x"}, {"size", 20}}}}});
    objects.push_back(
        {{"name", "Line"},
         {"components", {{{"type", "Text"}, {"text", std::string(100000, 'w')}, {"size", 400}}}}});
    objects.push_back({{"name", "Far"},
                       {"components",
                        {{{"type", "Rect"}, {"rect", {3e9, -3e9, 3e9, 3e9}}},
                         {{"type", "Image"}, {"color", {1, 0, 0, 1}}},
                         {{"type", "Text"}, {"text", "far"}}}}});
    const std::string scene =
        json{{"name", "big"}, {"objects", {{{"name", "Canvas"}, {"children", objects}}}}}.dump();
    auto r = Play(scene, "wait 0.1\nscreenshot @big.png\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Load("big.png");
}

// Metrics and screenshots that cannot be written (a full disk) fail the run, naming the file.
TEST_F(Render, AFullDiskIsAFailedRunNamingTheFile) {
    const struct {
        const char* what;
        std::string script;
        std::vector<std::string> extra;
        const char* error;
    } cases[] = {
        {"metrics",
         "wait 0.5\n",
         {"--metrics", "/dev/full"},
         "/dev/full: cannot write the metrics file"},
        {"screenshot",
         "wait 0.5\nscreenshot /dev/full\n",
         {},
         "/dev/full: cannot write the screenshot"},
    };
    for (const auto& c : cases) {
        auto r = Play(Scene(), c.script, c.extra);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.what << "\n" << r.err;
    }
    // Without drawing, the same.
    auto r =
        RunProgram(testing::PlayerPath(),
                   {"--headless", "--script", "-", "--scene",
                    (content.root() / "scene.json").string(), "--content", content.root().string(),
                    "--clips", TAPEPLAY_CLIPS_DIR, "--metrics", "/dev/full"},
                   "wait 0.5\n");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("/dev/full: cannot write the metrics file"), std::string::npos) << r.err;
}

TEST_F(Render, TheGamesMenuAndAnAdScreen) {
    // The game's own content: the splash opens the menu after six seconds; the first episode
    // asks for an interstitial on its way in.
    std::vector<std::string> args = {"--headless", "--render", "--script", "-", "--clips",
                                     TAPEPLAY_CLIPS_DIR, "--content", TAPEPLAY_CONTENT_DIR};
    auto r = RunProgram(testing::PlayerPath(), args,
                        "wait-until active Episode1 10\nwait 0.1\nscreenshot " + Shot("menu.png") +
                            "\nclick Episode1\nwait 0.3\nscreenshot " + Shot("ad.png") +
                            "\nwait 3.5\nscreenshot " + Shot("closable.png") + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    RgbaImage menu = Load("menu.png"), ad = Load("ad.png"), closable = Load("closable.png");

    EXPECT_FALSE(Blank(menu, {440, 220, 400, 400})) << "the episode buttons";
    EXPECT_FALSE(Blank(menu, {240, 40, 800, 180})) << "the title";

    // The ad covers the screen: a card naming its network and unit, and a countdown.
    EXPECT_GT(MeanDifference(menu, ad, {0, 0, 1280, 720}), 5.0);
    EXPECT_FALSE(Blank(ad, {260, 290, 760, 140})) << "network and unit";
    EXPECT_FALSE(Blank(ad, {1068, 28, 184, 60})) << "the countdown";
    // Later the countdown makes way for a light close button.
    const int light[3] = {237, 237, 242};
    EXPECT_FALSE(MostlyOf(ad, {1080, 40, 160, 36}, light));
    EXPECT_TRUE(MostlyOf(closable, {1080, 40, 160, 36}, light));
}

}  // namespace
}  // namespace tp::desktop
