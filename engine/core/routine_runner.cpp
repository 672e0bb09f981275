/*
 * Keeps the started routines as tasks and resumes the ones whose wait is over. Start and StepAll
 * both go through StepTask, which runs the stack and notes when a timed wait ends; Ready reads
 * that back on later frames. Ending goes through Finish, which marks the task stopped and
 * completes its handle. Stopped tasks stay in the list until Compact removes them, which it does
 * only when no step is in progress.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

RoutineRunner::~RoutineRunner() { Clear(); }

WaitHandle RoutineRunner::Start(Component* owner, Routine routine, std::string name, const Time& time) {
    auto task = std::make_unique<Task>();
    task->owner = owner;
    // The handle is kept beside the raw pointer because the pointer alone can't tell whether the
    // owner still exists; it is checked before the owner is touched.
    task->ownerHandle = owner ? owner->handle() : InstanceHandle{};
    task->name = std::move(name);
    task->stack = RoutineStack(std::move(routine));
    task->status = std::make_shared<Status>();
    WaitHandle handle(task->status);
    // Paired with the decrement in Finish. StopNamed and StopAll return early when this count is
    // zero.
    if (owner) ++owner->routineCount_;
    // This step may start other routines and make tasks_ reallocate. The task itself is on the
    // heap, so its address holds.
    Task* raw = task.get();
    tasks_.push_back(std::move(task));
    StepTask(*raw, time);
    return handle;
}

void RoutineRunner::StepTask(Task& task, const Time& time) {
    // Marks the frame as used, so a routine started during a frame is not resumed again by StepAll
    // in that same frame.
    task.lastFrame = time.frameCount;
    task.running = true;
    ++stepping_;
    // Stays false if the step throws, so a failed routine is finished below while the other tasks
    // go on.
    bool alive = false;
    try {
        alive = task.stack.Step();
    } catch (const std::exception& e) {
        Log::Error("routine " + (task.name.empty() ? std::string("(unnamed)") : task.name) + " failed");
        Log::Exception(e);
    } catch (...) { Log::Error("routine " + (task.name.empty() ? std::string("(unnamed)") : task.name) + " failed"); }
    --stepping_;
    task.running = false;
    // A routine stopped during its own step is already marked; this second Finish only destroys
    // its frames, now that running is false.
    if (!alive || task.stopped) {
        Finish(task);
        return;
    }
    const Yield& y = task.stack.current();
    // The deadline is fixed when the wait is yielded: a 0.5 second wait yielded at time 10 is
    // ready on the first frame at 10.5 or later.
    if (auto* s = std::get_if<WaitSeconds>(&y)) task.resumeAt = time.time + s->seconds;
    else if (auto* r = std::get_if<WaitRealtime>(&y)) task.resumeAt = time.unscaledTime + r->seconds;
}

bool RoutineRunner::Ready(Task& task, const Time& time) {
    const Yield& y = task.stack.current();
    if (auto* h = std::get_if<WaitHandle>(&y)) return h->finished();
    if (std::holds_alternative<WaitSeconds>(y)) return time.time >= task.resumeAt;
    if (std::holds_alternative<WaitRealtime>(y)) return time.unscaledTime >= task.resumeAt;
    if (auto* u = std::get_if<WaitUntil>(&y)) return !u->condition || u->condition();
    return true;
}

void RoutineRunner::StepAll(const Time& time) {
    // Tasks started during the pass land past n; Start has already stepped them.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Task* task = tasks_[i].get();
        if (task->stopped || task->lastFrame == time.frameCount) continue;
        if (task->owner && !InstanceRegistry::IsAlive(task->ownerHandle)) {
            Finish(*task);
            continue;
        }
        if (!Ready(*task, time)) continue;
        StepTask(*task, time);
    }
    Compact();
}

// Can be called twice for one task: the stopped flag keeps the handle and the owner's count from
// being updated again.
void RoutineRunner::Finish(Task& task) {
    if (!task.stopped) {
        task.stopped = true;
        task.status->done = true;
        if (task.owner && InstanceRegistry::IsAlive(task.ownerHandle)) --task.owner->routineCount_;
        task.owner = nullptr;
    }
    // A routine that stops itself is destroyed once its own step has returned.
    if (!task.running) task.stack.Clear();
}

void RoutineRunner::Stop(const WaitHandle& handle) {
    if (handle.null()) return;
    // Goes by index because Finish destroys frames, and destructors that start routines can grow
    // tasks_ and invalidate iterators.
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->status.get() == handle.state() && !tasks_[i]->stopped) Finish(*tasks_[i]);
    if (stepping_ == 0) Compact();
}

void RoutineRunner::StopNamed(const Component* owner, std::string_view name) {
    if (!owner || owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->owner == owner && !tasks_[i]->stopped && tasks_[i]->name == name) Finish(*tasks_[i]);
    if (stepping_ == 0) Compact();
}

void RoutineRunner::StopAll(const Component* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->owner == owner && !tasks_[i]->stopped) Finish(*tasks_[i]);
    if (stepping_ == 0) Compact();
}

bool RoutineRunner::IsRunning(const Component* owner, std::string_view name) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& t) { return t->owner == owner && !t->stopped && t->name == name; });
}

std::size_t RoutineRunner::count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->stopped; }));
}

void RoutineRunner::Compact() {
    // A caller further up may still be stepping a task and going through tasks_ by index, so
    // nothing is removed until the outermost step has returned.
    if (stepping_ > 0) return;
    std::erase_if(tasks_, [](const auto& t) { return t->stopped && !t->running; });
}

void RoutineRunner::Clear() {
    // Destroying frames runs destructors that may start or stop routines: take the list first.
    while (!tasks_.empty()) {
        auto tasks = std::move(tasks_);
        tasks_.clear();
        // Routines started by these destructors go into the emptied tasks_ and are taken by the
        // next round.
        for (auto& task : tasks) Finish(*task);
    }
}

}  // namespace engine
