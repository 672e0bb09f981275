// The scheduler of started routines: each is resumed at most once a frame, when what it waits on is done.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core_types.h"
#include "engine/core/instance.h"
#include "engine/core/routine.h"

namespace engine {

class RoutineRunner {
public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once to its first suspension, then once a frame. The handle reads finished when it
    // ends, is stopped, or its owner is destroyed or deactivated.
    WaitHandle Start(Component* owner, Routine routine, std::string name, const Time& time);
    void StepAll(const Time& time);
    void Stop(const WaitHandle& handle);
    void StopNamed(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    bool IsRunning(const Component* owner, std::string_view name) const;
    std::size_t count() const;
    void Clear();

private:
    struct Status : WaitHandle::State {
        bool done = false;
        bool finished() const override { return done; }
    };
    struct Task {
        Component* owner;
        InstanceHandle ownerHandle;
        std::string name;
        RoutineStack stack;
        std::shared_ptr<Status> status;
        std::int64_t lastFrame = -1;
        double resumeAt = 0;  // for timed waits
        bool stopped = false;
        bool running = false;  // inside its own step right now
    };

    void StepTask(Task& task, const Time& time);
    bool Ready(Task& task, const Time& time);
    void Finish(Task& task);
    void Compact();

    std::vector<std::unique_ptr<Task>> tasks_;
    int stepping_ = 0;
};

}  // namespace engine
