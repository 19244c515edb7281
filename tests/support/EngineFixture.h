#pragma once
// A small harness for tests: an engine with every type registered, scenes written inline as
// JSON into a temporary content folder, and a virtual clock at 60 frames a second.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "apps/runner/GameSetup.h"
#include "apps/runner/ObjectPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace tp::testing {

class TempContent {
public:
    TempContent();
    ~TempContent();
    const std::filesystem::path& root() const { return root_; }
    // Writes a file under the content root (folders are made as needed).
    void Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path root_;
};

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();

    // Writes the scenes (JSON texts) and a build order listing them, opens it and boots.
    // Returns the load problems (empty when all went well).
    std::vector<LoadProblem> Open(const std::vector<std::string>& scenes);
    // Like Open, but fails the test on a problem.
    void Start(const std::vector<std::string>& scenes);

    void Frame();
    void Frames(int n);
    void Seconds(double s);
    double now() const { return static_cast<double>(frame_) / 60.0; }

    GameObject* Obj(const std::string& pathSuffix) const {
        return runner::FindByPathSuffix(engine, pathSuffix);
    }
    template <class T>
    T* Get(const std::string& pathSuffix) const {
        GameObject* o = Obj(pathSuffix);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Trace lines since the last call (without times).
    std::vector<std::string> TakeTrace();
    // The trace's events since the last call.
    std::vector<TraceEvent> TakeEvents();

    TempContent content;
    runner::GameOptions options;
    Engine engine;
    LogCapture log;
    std::vector<TraceEvent> events;

private:
    long frame_ = 0;
};

}  // namespace tp::testing
