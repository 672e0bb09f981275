// What lasts one run of the engine: a value set in one run is fresh in the next, what is set before an engine
// starts belongs to it, and the engine's end destroys every value, newest first, while the engine still runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/run_context.h"

namespace {

std::vector<std::string>& Ended() {
    static std::vector<std::string> ended;
    return ended;
}

struct Counter {
    int value = 0;
};

// Notes its name when it goes, and whether an engine was still running then.
struct Noted {
    std::string name;
    ~Noted() {
        if (!name.empty()) Ended().push_back(name + (engine::Engine::instance() ? " while running" : " after the run"));
    }
};

engine::RunScoped<Counter>& counter() {
    static engine::RunScoped<Counter> c;
    return c;
}
engine::RunScoped<Noted>& first() {
    static engine::RunScoped<Noted> n;
    return n;
}
engine::RunScoped<Noted>& second() {
    static engine::RunScoped<Noted> n;
    return n;
}

// Reads another value while it goes: that value, made anew, goes too.
struct Reader {
    ~Reader() { counter().get().value = 99; }
};
engine::RunScoped<Reader>& reader() {
    static engine::RunScoped<Reader> r;
    return r;
}

TEST(RunContextTest, AValueSetInOneRunIsFreshInTheNext) {
    {
        engine::Engine run;
        counter().get().value = 5;
        EXPECT_EQ(counter().get().value, 5);
        EXPECT_GE(run.context().size(), 1u);
    }
    engine::Engine next;
    EXPECT_EQ(counter().get().value, 0);
}

TEST(RunContextTest, WhatIsSetBeforeTheEngineStartsBelongsToItsRun) {
    counter().get().value = 7;
    engine::Resources::SetRoot("/nowhere/kestrava-run-context");
    engine::Random::Seed(1234);
    {
        engine::Engine run;
        EXPECT_EQ(counter().get().value, 7);
        EXPECT_EQ(engine::Resources::root(), "/nowhere/kestrava-run-context");
        EXPECT_EQ(engine::Random::runSeed(), 1234u);
    }
    // The run took them with it: the next one starts from the defaults.
    engine::Engine next;
    EXPECT_EQ(counter().get().value, 0);
    EXPECT_EQ(engine::Resources::root(), "assets");
    EXPECT_EQ(engine::Random::runSeed(), 5489u);
}

TEST(RunContextTest, TheEndDestroysEveryValueNewestFirstWhileTheEngineStillRuns) {
    Ended().clear();
    {
        engine::Engine run;
        first().get().name = "first";
        second().get().name = "second";
        reader().get();
    }
    EXPECT_EQ(Ended(), (std::vector<std::string>{"second while running", "first while running"}));
    // The value the reader wrote while it went was destroyed with the run as well.
    engine::Engine next;
    EXPECT_EQ(counter().get().value, 0);
}

}  // namespace
