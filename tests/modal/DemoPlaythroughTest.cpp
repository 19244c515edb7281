// The demo scene in the headless player: a click on the colour button and then on the
// dialog's first button creates the dialog, repaints the background and closes the dialog.

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace {

TEST(DemoPlaythrough, ColourButtonThenYesShowsCreationColourAndDestruction) {
    tp::testing::TempContent scratch;
    const std::string script = (scratch.root() / "demo.play").string();
    scratch.Write("demo.play", "wait 0.1\nclick ColorButton\nclick Button0\nwait 0.1\n");
    const std::string content = MODAL_TEST_CONTENT;
    const auto run = tp::testing::RunProgram(
        MODAL_TEST_TAPEPLAY, {"--headless", "--content", content, "--scene",
                              content + "/scenes/modal-demo.json", "--script", script});
    const std::string trace = run.out + run.err;

    std::smatch created, coloured, destroyed;
    ASSERT_TRUE(std::regex_search(trace, created, std::regex(R"(\n[0-9.]+ new (Modals/\S+)\n)"))) << trace;
    ASSERT_TRUE(std::regex_search(trace, coloured,
                                  std::regex(R"(\n[0-9.]+ color Background [01]\.\d{3} [01]\.\d{3} [01]\.\d{3} 1\.000\n)")))
        << trace;
    ASSERT_TRUE(std::regex_search(trace, destroyed, std::regex("\n[0-9.]+ destroy " + created[1].str() + "\n")))
        << trace;
    EXPECT_LT(created.position(0), coloured.position(0));
    EXPECT_LT(coloured.position(0), destroyed.position(0));
    EXPECT_EQ(trace.find("error"), std::string::npos) << trace;
}

}  // namespace
