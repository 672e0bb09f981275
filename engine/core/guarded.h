// Calling game code so that what it throws is logged and goes no further: one failing component, hook or
// message handler never stops the others, and nothing escapes the frame.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// Calls f and logs what it throws (an exception of unknown kind is named by what). True when f returned normally.
template <class F>
bool Guarded(F&& f, std::string_view what = "a component callback") {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) { Log::Exception(e); } catch (...) {
        Log::Error("unknown exception in " + std::string(what));
    }
    return false;
}

}  // namespace engine
