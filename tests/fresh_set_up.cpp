// Every test program's tests start from an empty set-up context, as each does in a process of its own.
//
// What a test reads or sets while no engine lives (a rules test that asks the localization for a text, say)
// goes into the set-up context, which the next engine takes over as its own run's state. In one process that
// next engine may be another test's, which would then start from what the first left behind. So after each
// test, when no engine lives, the set-up context is ended.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/run_context.h"

namespace {

class FreshSetUp : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!engine::Engine::instance()) engine::RunContext::Current().End();
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSetUp);
    return true;
}();

}  // namespace
