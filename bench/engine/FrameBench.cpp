// One engine frame of a scene of N objects: lifecycle dispatch, updates, timers and routines,
// with no drawing and no decoding. Reports heap allocations per frame in steady state.

#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace {

std::atomic<long> g_allocations{0};

class Spinner : public tp::Behaviour {
public:
    float angle = 0;
    int calls = 0;
    void Tick() {
        ++calls;
        Invoke("Tick", 0.5f);  // a timer that keeps re-arming itself
    }

protected:
    void Update() override { angle += 0.1f; }
};

// A routine that waits, turns its spinner and waits again, for ever.
tp::Routine Turn(Spinner& s) {
    for (;;) {
        co_await tp::WaitSeconds{0.25f};
        s.angle += 1.0f;
    }
}

void RegisterOnce() {
    static bool done = [] {
        tp::TypeRegistry::Global().Register<Spinner, tp::Behaviour>("BenchSpinner").Op("Tick", &Spinner::Tick);
        return true;
    }();
    (void)done;
}

// A scene of N objects; one in ten keeps a timer going and, with routines, another one in ten
// keeps a routine waiting.
void RunFrames(benchmark::State& state, bool routines) {
    RegisterOnce();
    tp::Engine engine;
    const int objects = static_cast<int>(state.range(0));
    tp::GameObject* root = engine.CreateObject("Root");
    for (int i = 0; i < objects - 1; ++i) {
        tp::GameObject* o = engine.CreateObject("Object" + std::to_string(i), i % 4 == 0 ? nullptr : root);
        auto* s = o->AddComponent<Spinner>();
        if (i % 10 == 0) s->Invoke("Tick", 0.5f);
        if (routines && i % 10 == 5) s->StartRoutine(Turn(*s));
    }
    double t = 0;
    for (int i = 0; i < 120; ++i) engine.RunFrame(t += 1.0 / 60);  // warm up: starts, timers
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.RunFrame(t += 1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
void BM_EngineFrame(benchmark::State& state) { RunFrames(state, false); }
void BM_EngineFrameRoutines(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_EngineFrame)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameRoutines)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacements of the global allocation functions; they pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

BENCHMARK_MAIN();
