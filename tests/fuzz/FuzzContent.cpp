/*
 * Gives the content fuzzers a per-process folder of real files and the means to drive an engine
 * over them. The folder is built once, on the first Get, and later inputs write over files in it,
 * so what one input wrote stays until it is replaced. Exercise plays a loaded scene through a
 * Session, which keeps the clock and finds the active widgets. Failures end in Check, which aborts
 * the process.
 */
#include "tests/fuzz/FuzzContent.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/engine/Log.h"
#include "platform/ui/Widgets.h"

namespace tp::fuzz {

namespace fs = std::filesystem;

namespace {
// Every input is written to a file and read back: memory-backed when the machine has it.
fs::path ScratchBase() {
    // With the error code, a machine without this folder gives false here instead of an exception.
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}
}  // namespace

ScratchContent& ScratchContent::Get() {
    static ScratchContent scratch;
    return scratch;
}

ScratchContent::ScratchContent()
    : root_(ScratchBase() / ("tapeplay-fuzz-" + std::to_string(getpid()))) {
    // An aborted run skips the destructor and leaves its folder, and process ids come round again;
    // the copies below would fail on files already there.
    fs::remove_all(root_);
    fs::create_directories(root_ / "clips");
    const fs::path shipped(TAPEPLAY_FUZZ_CONTENT_DIR);
    for (const char* part : {"build-order.json", "ads.json", "scenes", "templates", "assets"})
        fs::copy(shipped / part, root_ / part, fs::copy_options::recursive);
}

ScratchContent::~ScratchContent() {
    // The error code keeps a failed removal from throwing out of a destructor, which would end the
    // process.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string ScratchContent::Write(const std::string& relative, const std::uint8_t* data,
                                  std::size_t size) const {
    const fs::path path = root_ / relative;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Check(static_cast<bool>(out), "the scratch folder takes the input");
    return path.string();
}

std::string ScratchContent::Write(const std::string& relative, const std::string& text) const {
    return Write(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

runner::GameOptions ScratchContent::Options() const {
    runner::GameOptions options;
    options.contentDir = root_.string();
    options.clipsDir = (root_ / "clips").string();
    return options;
}

void QuietLog() {
    // Static, so the sink outlasts this call.
    static ScopedLogSink quiet([](LogLevel, std::string_view) {});
}

namespace {

class Session {
public:
    explicit Session(Engine& engine) : engine_(engine), start_(engine.unscaledTime()) {}
    void Frames(int n) {
        // Time is counted from the start, not added up, so rounding does not build up: after
        // Frames(3), Frames(2) runs at start + 4/60 and 5/60.
        for (int i = 0; i < n; ++i) engine_.RunFrame(start_ + static_cast<double>(++frame_) / 60.0);
    }
    // Handles, since one click may destroy the next button.
    template <class T>
    std::vector<Handle<T>> Active() const {
        std::vector<Handle<T>> found;
        engine_.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (T* c = o.GetComponent<T>()) found.emplace_back(c);
        });
        return found;
    }

private:
    Engine& engine_;
    double start_;
    long frame_ = 0;
};

}  // namespace

void Exercise(Engine& engine) {
    Session session(engine);
    session.Frames(3);
    // Widgets are gathered afresh each round, so a button that the first round brought up is
    // clicked in the second.
    for (int round = 0; round < 2; ++round) {
        for (auto& button : session.Active<ui::Button>())
            if (button) button->Click();
        session.Frames(2);
        for (auto& field : session.Active<ui::InputField>()) {
            if (!field) continue;
            field->SetText("apple");
            // Checked again because setting the text may have destroyed the field.
            if (field) field->EndEdit();
        }
        session.Frames(2);
    }
}

void Check(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void CheckProblems(const std::vector<LoadProblem>& problems) {
    for (const auto& p : problems) {
        Check(!p.file.empty(), "a problem names its file");
        Check(!p.message.empty(), "a problem says what is wrong");
    }
}

}  // namespace tp::fuzz
