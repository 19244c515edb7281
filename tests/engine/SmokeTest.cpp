#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

TEST(Engine, StartsEmpty) {
    tp::Engine engine;
    EXPECT_EQ(engine.frame(), 0);
}
