/*
 * Serves content by resource path from in-memory overrides first, then files in the overlay
 * folder, then files in the root. Text and byte loads find their file through Locate and read it
 * whole; JSON loads go through LoadText and keep what parsed in a cache. The settings, overrides
 * and cache share one per-run state. A cached parse is returned before any override or file is
 * looked at, so code that changes what a path leads to has to drop the parses it makes stale.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resource_overlay.h"
#include "engine/core/run_context.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct ResourcesState {
    std::string root = "assets";
    std::string overlay;
    // Both maps are keyed by the path exactly as the caller spells it, so "a" and "a.json" are
    // separate entries. The transparent std::less<> lets a string_view be looked up without
    // building a string.
    std::map<std::string, std::string, std::less<>> overrides;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> jsonCache;
};

// The root, the tests' overrides and the parses last one run: a run ends with the default root and nothing
// served or cached.
ResourcesState& state() {
    static RunScoped<ResourcesState> s;
    return s.get();
}

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

void Resources::SetRoot(std::string folder) {
    state().root = std::move(folder);
    UnloadUnused();
}

const std::string& Resources::root() { return state().root; }

void SetResourceOverlay(std::string folder) {
    state().overlay = std::move(folder);
    Resources::UnloadUnused();
}

const std::string& ResourceOverlay() { return state().overlay; }

// Walks the path segment by segment. "a/../b" passes "a" and fails at "..", and "a//b" fails on
// its empty segment. Backslash and colon are not in the accepted set, so Windows separators and
// drive prefixes are refused too.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.' || c == ' ' || c == '+' || c == '@' || c == '(' || c == ')';
            if (!ok) return false;
        }
        // The last segment sets end to path.size(), so this step moves start past it and ends the
        // loop.
        start = end + 1;
    }
    return true;
}

// The folder outranks the extension. With the defaults, "a" is tried as a.json, a.txt and then a
// in the overlay, and only then in the same order in the root. The extension is appended, not
// substituted, so "a.b" becomes "a.b.json".
std::optional<std::string> Resources::Locate(std::string_view path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    for (const std::string* folder : {&ResourceOverlay(), &root()}) {
        if (folder->empty()) continue;
        fs::path base = fs::path(*folder) / fs::path(std::string(path));
        // With an error code, a file system failure counts as "no such file" instead of throwing.
        std::error_code ec;
        for (const auto& ext : extensions) {
            fs::path candidate = base;
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) return candidate.string();
        }
        if (fs::is_regular_file(base, ec)) return base.string();
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) {
    if (state().overrides.contains(path)) return true;
    return Locate(path).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto& s = state();
    // Overrides are matched before the path check, so a test can serve text under a path that the
    // check would refuse.
    if (auto it = s.overrides.find(path); it != s.overrides.end()) return it->second;
    if (!IsSafePath(path)) {
        Log::Error("refused resource path: " + std::string(path));
        return std::nullopt;
    }
    auto file = Locate(path);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    auto& s = state();
    if (auto it = s.jsonCache.find(path); it != s.jsonCache.end()) return it->second;
    auto text = LoadText(path);
    if (!text) return nullptr;
    // The false turns parse exceptions off; bad text comes back as a discarded value instead.
    // Failures are not cached, so the next call reads, parses and logs again.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        Log::Error("malformed JSON in resource " + std::string(path));
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(parsed));
    // The cache and the caller share ownership, so a document already handed out stays valid after
    // the cache is cleared.
    s.jsonCache.emplace(std::string(path), shared);
    return shared;
}

std::optional<std::vector<unsigned char>> Resources::LoadBytes(std::string_view path,
                                                               const std::vector<std::string>& extensions) {
    auto& s = state();
    if (auto it = s.overrides.find(path); it != s.overrides.end())
        return std::vector<unsigned char>(it->second.begin(), it->second.end());
    auto file = Locate(path, extensions);
    if (!file) return std::nullopt;
    auto text = ReadFile(*file);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

// The set sorts the names and merges duplicates: a.json in the overlay and a.txt in the root give
// one "a". For folder "a", the override "a/b" is listed as "b", while "a/b/c" lies deeper and is
// left out.
std::vector<std::string> Resources::List(std::string_view folder) {
    std::set<std::string> names;
    std::string prefix = std::string(folder) + "/";
    for (auto& [path, text] : state().overrides)
        if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
            names.insert(path.substr(prefix.size()));
    if (IsSafePath(folder)) {
        for (const std::string* top : {&ResourceOverlay(), &root()}) {
            if (top->empty()) continue;
            std::error_code ec;
            // A folder that is missing or can't be opened sets ec, so the loop body never runs and
            // the folder adds no names.
            for (auto it = fs::directory_iterator(fs::path(*top) / std::string(folder), ec);
                 !ec && it != fs::directory_iterator(); it.increment(ec)) {
                if (it->is_regular_file()) names.insert(it->path().stem().string());
            }
        }
    }
    return {names.begin(), names.end()};
}

void Resources::Override(std::string path, std::string text) {
    auto& s = state();
    // Must come before the next line, which moves path away.
    s.jsonCache.erase(path);
    s.overrides[std::move(path)] = std::move(text);
}

void Resources::ClearOverrides() {
    state().overrides.clear();
    state().jsonCache.clear();
}

void Resources::UnloadUnused() { state().jsonCache.clear(); }

}  // namespace engine
