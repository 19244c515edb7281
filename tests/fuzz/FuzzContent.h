#pragma once
// What the content fuzzers share: a scratch copy of the shipped content that each input is
// written into, the game's engine set up on it, a short session in a loaded scene, and checks
// that turn a broken promise into a crash the fuzzer keeps.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/runner/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"

namespace tp::fuzz {

// A folder of this process's own under the temporary folder, removed at exit: a copy of the
// shipped content (build order, scenes, templates, assets, ad config) and an empty clip folder.
class ScratchContent {
public:
    static ScratchContent& Get();  // made on first use

    const std::filesystem::path& root() const { return root_; }
    // Writes the bytes to a file under the root, replacing it; returns its full path.
    std::string Write(const std::string& relative, const std::uint8_t* data,
                      std::size_t size) const;
    std::string Write(const std::string& relative, const std::string& text) const;
    // The game's options on this content; the clip folder is empty, so clips report missing.
    runner::GameOptions Options() const;

    ~ScratchContent();

private:
    ScratchContent();
    std::filesystem::path root_;
};

// Sends the log console nowhere: a line a run would flood the fuzzer's own output.
void QuietLog();

// A booted engine in use: a few frames, every active button clicked and a word typed into
// every active text field, twice over, with frames between. Time runs on at 60 frames a second.
void Exercise(Engine& engine);

// Aborts, naming the broken promise, when the condition fails; libFuzzer keeps the input.
void Check(bool condition, const char* promise);
// Every problem names its file and says what is wrong.
void CheckProblems(const std::vector<LoadProblem>& problems);

}  // namespace tp::fuzz
