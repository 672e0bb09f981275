// A fresh engine reading the game's own content folder, with the first campaign's components registered; the
// content folder in use before the test is restored after it.
#pragma once

#include <string>

#include "content/tome1/tome1.h"
#include "engine/core/resources.h"
#include "tests/engine/core/engine_fixture.h"

namespace shelltest {

class GameContentTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = engine::Resources::root();
        engine::Resources::SetRoot(KESTRAVA_ASSETS_DIR);
        Kestrava::Tome1::RegisterTome1Components();
    }
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot_);
        EngineTest::TearDown();
    }

private:
    std::string previousRoot_;
};

}  // namespace shelltest
