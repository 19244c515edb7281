// Delayed calls, routines and pause.

#include <gtest/gtest.h>

#include "tests/engine/TestTypes.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Two recorders on separate objects, so a test can cancel or destroy one and use the other to see
// that nothing else was touched.
class Scheduler : public EngineFixture {
protected:
    Scheduler() {
        // Registration comes before Start because the scene text names the type "Recorder".
        RegisterTestTypes();
        // The journal is one static list for the whole process, so lines from an earlier test are
        // dropped before this scene adds its own.
        Recorder::Journal().clear();
        Start({R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder"}]},
                                            {"name": "B", "components": [{"type": "Recorder"}]}]})"});
        a = Get<Recorder>("A");
        b = Get<Recorder>("B");
    }
    Recorder* a = nullptr;
    Recorder* b = nullptr;
};

TEST_F(Scheduler, DelayedCallFiresOnceAfterItsDelay) {
    a->Invoke("Ping", 1.0f);
    EXPECT_TRUE(a->IsInvoking("Ping"));
    Seconds(0.95);
    EXPECT_EQ(a->pings, 0);
    // 0.95 + 0.1 = 1.05 s, just past the delay of 1 s. The 2 s that follow would show a call that
    // repeats.
    Seconds(0.1);
    EXPECT_EQ(a->pings, 1);
    Seconds(2);
    EXPECT_EQ(a->pings, 1);
    EXPECT_FALSE(a->IsInvoking("Ping"));
}

TEST_F(Scheduler, ZeroDelayNeverFiresInTheSameFrame) {
    a->Invoke("Ping", 0);
    EXPECT_EQ(a->pings, 0);
    Frame();
    EXPECT_EQ(a->pings, 1);
}

TEST_F(Scheduler, CancelRemovesEveryPendingCallOfThatNameOnThatComponent) {
    a->Invoke("Ping", 1);
    a->Invoke("Ping", 2);
    b->Invoke("Ping", 1);
    a->CancelInvoke("Ping");
    // Three seconds pass both of a's due times, 1 and 2, so a call that outlived the cancel would
    // be counted.
    Seconds(3);
    EXPECT_EQ(a->pings, 0);
    EXPECT_EQ(b->pings, 1);
}

TEST_F(Scheduler, UnknownOperationNamesAreErrorLines) {
    a->Invoke("Pong", 1);
    a->CancelInvoke("Pong");
    a->Invoke("Say", 1);  // takes an argument a delayed call cannot pass
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invoke: Recorder has no operation named 'Pong'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CancelInvoke: Recorder has no operation named 'Pong'"));
    // One error for each line above. The text of the third, for "Say", is not compared, only
    // counted.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(engine.pendingCallCount(), 0u);
}

TEST_F(Scheduler, DelayedCallOfADestroyedComponentNeverRuns) {
    a->Invoke("Ping", 0.5f);
    // The handle is taken while the component is alive. After the frame below, the raw pointer
    // must not be used, and the handle tells that the component is gone.
    Handle<Recorder> h(a);
    engine.Destroy(a->gameObject());
    Frame();
    ASSERT_FALSE(h);
    Seconds(1);  // under the sanitizers, a call reaching freed memory fails here
    EXPECT_EQ(engine.pendingCallCount(), 0u);
}

// The vector and the engine are held by reference across each wait, so both must outlive the
// routine.
Routine Steps(std::vector<double>& at, Engine& e, float wait, int n) {
    for (int i = 0; i < n; ++i) {
        co_await WaitSeconds{wait};
        at.push_back(e.time());
    }
}

TEST_F(Scheduler, RoutineWaitsResumeInLaterFramesAndEndWithTheirComponent) {
    std::vector<double> at;
    double t0 = engine.time();
    long f0 = engine.frame();
    // Two waits of 0 take two frames, one resumption in each. After the second the loop ends and
    // the routine no longer counts as pending.
    a->StartRoutine(Steps(at, engine, 0, 2));
    EXPECT_TRUE(at.empty());  // a wait of 0 resumes in the next frame at the earliest
    Frame();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(engine.frame(), f0 + 1);
    Frame();
    EXPECT_EQ(at.size(), 2u);
    EXPECT_EQ(engine.pendingRoutineCount(), 0u);

    at.clear();
    b->StartRoutine(Steps(at, engine, 1.0f, 5));
    Seconds(1.05);
    EXPECT_EQ(at.size(), 1u);
    // t0 was read before the two frames above, so the gap is the full wait plus those frames and
    // cannot fall below 1.0.
    EXPECT_GE(at[0] - t0, 1.0);
    // Four of the five waits are still to come, and the 5 s below would let them all finish if the
    // routine outlived its component.
    engine.Destroy(b->gameObject());
    Seconds(5);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_EQ(engine.pendingRoutineCount(), 0u);
}

// A routine that notes each resumption in the journal; on its first it asks for a call at once.
Routine NoteResumes(Recorder& r, float wait, int n) {
    for (int i = 0; i < n; ++i) {
        co_await WaitSeconds{wait};
        Recorder::Journal().push_back(r.label + ":resume");
        // Asked for from inside a running routine with no delay, which is the case that could slip
        // into the frame being run.
        if (i == 0) r.Invoke("Ping", 0);
    }
}

// Scheduled as a's call (0.5), b's routine (0.2), b's call (0.2), a's routine (0.5). Sorting by
// due time puts b's pair first, and equal times keep their scheduling order: b:resume, b:ping,
// a:ping, a:resume.
TEST_F(Scheduler, CallsAndRoutinesDueTogetherRunByDueTimeThenInTheOrderScheduled) {
    a->label = "a";
    b->label = "b";
    a->Invoke("Ping", 0.5f);
    b->StartRoutine(NoteResumes(*b, 0.2f, 1));  // due with b's call below, scheduled first
    b->Invoke("Ping", 0.2f);
    a->StartRoutine(NoteResumes(*a, 0.5f, 1));
    Recorder::Journal().clear();
    engine.RunFrame(now() + 1.0);  // one long frame: all four come due in it
    // Returns the ping and resume lines and empties the journal, so each use sees just what was
    // added since the last. Other lines, such as ":update", are left out.
    auto notes = [] {
        std::vector<std::string> out;
        for (const auto& line : Recorder::Journal())
            if (line.ends_with(":ping") || line.ends_with(":resume")) out.push_back(line);
        Recorder::Journal().clear();
        return out;
    };
    // The calls the routines asked for while they ran wait for the next frame.
    EXPECT_EQ(notes(), (std::vector<std::string>{"b:resume", "b:ping", "a:ping", "a:resume"}));
    // One call from each routine's first resumption.
    EXPECT_EQ(engine.pendingCallCount(), 2u);
    engine.RunFrame(now() + 1.02);
    EXPECT_EQ(notes(), (std::vector<std::string>{"b:ping", "a:ping"}));
    EXPECT_EQ(engine.pendingCallCount(), 0u);
    EXPECT_EQ(engine.pendingRoutineCount(), 0u);
}

TEST_F(Scheduler, PauseStopsGameTimeCallsAndRoutines) {
    std::vector<double> at;
    a->Invoke("Ping", 0.5f);
    a->StartRoutine(Steps(at, engine, 0.5f, 1));
    double before = engine.time();
    engine.SetPause("test", true);
    Seconds(2);
    EXPECT_EQ(engine.time(), before);
    EXPECT_GT(engine.unscaledTime(), before + 1.9);
    EXPECT_EQ(a->pings, 0);
    EXPECT_TRUE(at.empty());
    engine.SetPause("test", false);
    // The pause used up none of the 0.5 s delay, so the whole of it has to pass after the pause is
    // lifted.
    Seconds(0.6);
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(at.size(), 1u);
}

}  // namespace
}  // namespace tp::testing
