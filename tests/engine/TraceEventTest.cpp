// The trace's text is one rendering of its events: every kind prints as the trace has always
// printed it, the time is added and taken off in one place, and a line that carries no time is
// left whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/TraceEvent.h"

namespace tp {
namespace {

// Each row goes through three checks: the line without a time, the line with one, and the time
// taken off again, which must give back the first line.
TEST(TraceEvent, EachKindPrintsItsDocumentedLine) {
    struct Case {
        TraceEvent event;
        const char* line;
    };
    // The rows include the edge cases: a scene index of -1 prints as "-", colour parts are rounded
    // to three places (0.0005 gives 0.001) and keep the sign of a negative zero, and an empty log
    // text still leaves the space after its level.
    const std::vector<Case> cases = {
        {TraceEvent::SceneLoaded(2, "episode1"), "scene 2 episode1"},
        {TraceEvent::SceneLoaded(-1, "episode1"), "scene - episode1"},
        {TraceEvent::Of(TraceKind::ClipStarted, "Tape1Scene1"), "play Tape1Scene1"},
        {TraceEvent::Of(TraceKind::ClipEnded, "Tape1Scene1"), "end Tape1Scene1"},
        {TraceEvent::Of(TraceKind::ObjectOn, "Canvas/buttons"), "on Canvas/buttons"},
        {TraceEvent::Of(TraceKind::ObjectOff, "Canvas/buttons"), "off Canvas/buttons"},
        {TraceEvent::Of(TraceKind::Instantiated, "Modals/Dialog"), "new Modals/Dialog"},
        {TraceEvent::Of(TraceKind::Destroyed, "Modals/Dialog"), "destroy Modals/Dialog"},
        {TraceEvent::ColorSet("Canvas/Back", {1.0f, 0.0005f, 0.3333333f, -0.0f}),
         "color Canvas/Back 1.000 0.001 0.333 -0.000"},
        {TraceEvent::Of(TraceKind::NeedsConnection, "episode2"), "needs connection episode2"},
        {TraceEvent::Logged(LogLevel::Info, "apple"), "info apple"},
        {TraceEvent::Logged(LogLevel::Warning, "w"), "warn w"},
        {TraceEvent::Logged(LogLevel::Error, ""), "error "},
        {TraceEvent::AdSkipped("the interstitial"),
         "warn no ad manager is live: the interstitial is skipped"},
        {TraceEvent::AdNetwork("primary", "event load_failed \"\" 3"),
         "sdk primary event load_failed \"\" 3"},
        {TraceEvent::Page(TraceKind::PageVisibility, true), "page hidden"},
        {TraceEvent::Page(TraceKind::PageVisibility, false), "page shown"},
        {TraceEvent::Page(TraceKind::PageTurned, true), "page upright"},
        {TraceEvent::Page(TraceKind::PageTurned, false), "page on its side"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TraceLine(c.event), c.line);
        // A copy, because the table is const and its events were made without a time.
        TraceEvent timed = c.event;
        // 7.0166 has a fourth decimal, so the expected 7.017 shows that the time is rounded;
        // cutting it off would give 7.016.
        timed.time = 7.0166;
        EXPECT_EQ(TimedTraceLine(timed), std::string("7.017 ") + c.line);
        EXPECT_EQ(UntimedTraceLine(TimedTraceLine(timed)), c.line);
    }
    // The skipped ad is a log line too, for where no trace is kept.
    const TraceEvent skipped = TraceEvent::AdSkipped("the interstitial");
    EXPECT_EQ(skipped.level, LogLevel::Warning);
    // The text has no "warn " in front, since the level already says so; the trace line adds that
    // word.
    EXPECT_EQ(skipped.text, "no ad manager is live: the interstitial is skipped");
}

// A time is one or more digits, a point, exactly three digits and a space. A line that misses any
// part of this must come back unchanged.
TEST(TraceEvent, OnlyATimeIsTakenOffALine) {
    struct Case {
        const char* line;
        const char* untimed;
    };
    // In "1234.567 end 1.000 x" only the leading number goes, and the later 1.000 stays. "0.000 "
    // is a time with nothing after it and becomes empty, while "0.000" lacks the space and is
    // kept.
    const Case cases[] = {
        {"0.000 scene 0 splash", "scene 0 splash"},
        {"1234.567 end 1.000 x", "end 1.000 x"},
        {"0.000 ", ""},
        {"error: tapeplay: nothing was started", "error: tapeplay: nothing was started"},
        {"tapeplay: a.play:2: no object matches 'x'", "tapeplay: a.play:2: no object matches 'x'"},
        {".000 x", ".000 x"},
        {"0.00 x", "0.00 x"},
        {"0.0000 x", "0.0000 x"},
        {"1a.000 x", "1a.000 x"},
        {"0.000", "0.000"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UntimedTraceLine(c.line), c.untimed) << c.line;
}

}  // namespace
}  // namespace tp
