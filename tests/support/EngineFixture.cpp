/*
 * Runs an engine on scenes written to a temporary folder. Start goes through Open, which sets up
 * the engine, writes the files and boots, and then runs one frame. Trace events gather in one list
 * until a Take call empties it.
 */
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <fstream>
#include <random>

namespace tp::testing {

TempContent::TempContent() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    // The random number separates test processes, the counter separates folders within one.
    root_ = std::filesystem::temp_directory_path() /
            ("tapeplay-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
}

TempContent::~TempContent() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(root_, ec);
}

void TempContent::Write(const std::string& relative, const std::string& text) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

EngineFixture::EngineFixture() {
    options.contentDir = content.root().string();
    options.clipsDir = content.root().string();
    engine.SetTraceSink([this](const TraceEvent& e) { events.push_back(e); });
}

std::vector<LoadProblem> EngineFixture::Open(const std::vector<std::string>& scenes) {
    std::vector<LoadProblem> problems;
    if (!runner::SetUpEngine(engine, options, problems)) return problems;
    nlohmann::json order;
    order["scenes"] = nlohmann::json::array();
    for (size_t i = 0; i < scenes.size(); ++i) {
        std::string name = "scenes/scene" + std::to_string(i) + ".json";
        content.Write(name, scenes[i]);
        order["scenes"].push_back(name);
    }
    content.Write("build-order.json", order.dump());
    // Boots only after a clean open; otherwise the caller learns why from the list.
    if (engine.OpenBuildOrder("build-order.json", problems)) engine.Boot();
    return problems;
}

void EngineFixture::Start(const std::vector<std::string>& scenes) {
    auto problems = Open(scenes);
    for (const auto& p : problems) ADD_FAILURE() << p.Format();
    Frame();
}

void EngineFixture::Frame() {
    // The time is read before the count goes up, so the first frame runs at 0 and the second at
    // 1/60.
    engine.RunFrame(now());
    ++frame_;
}

void EngineFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

// Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20, not 19.
void EngineFixture::Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

std::vector<std::string> EngineFixture::TakeTrace() {
    std::vector<std::string> out;
    for (const TraceEvent& e : TakeEvents()) out.push_back(TraceLine(e));
    return out;
}

std::vector<TraceEvent> EngineFixture::TakeEvents() {
    std::vector<TraceEvent> out;
    out.swap(events);
    return out;
}

}  // namespace tp::testing
