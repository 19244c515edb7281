/*
 * Starts the engine on a one-object scene and checks that its Text component was built and that
 * the trace holds only the scene line.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "platform/ui/Widgets.h"

namespace {
using Fixture = tp::testing::EngineFixture;

TEST_F(Fixture, LoadsTheFirstSceneAtLaunch) {
    Start({R"({"name": "one", "objects": [{"name": "A", "components": [{"type": "Text", "text": "hi"}]}]})"});
    ASSERT_NE(Get<tp::ui::Text>("A"), nullptr);
    EXPECT_EQ(Get<tp::ui::Text>("A")->text, "hi");
    EXPECT_EQ(TakeTrace(), std::vector<std::string>{"scene 0 one"});
}
}  // namespace
