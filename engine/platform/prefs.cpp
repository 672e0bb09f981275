// The preference store and its file.
#include "engine/platform/prefs.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/run_context.h"
#include "engine/platform/file_io.h"
#include "engine/platform/json.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Reads a JSON object into two maps at construction, answers typed reads from memory and writes
// both maps back on Save. Values the getters understand live in values_, members of other kinds in
// kept_ as JSON text; the setters empty the key's kept_ entry first, so a key is held in one map
// at a time. Changes raise dirty_, and only a finished Save, or one on a store without a file,
// lowers it. The static facade reaches the current store through a run-scoped holder, whose
// destructor saves what is still pending.
constexpr std::string_view kFloatTag = "float";

// JSON numbers cannot express NaN or infinity, so these become a small tagged object that
// NonFiniteFromJson recognises at load. The sign and payload of a NaN are not kept: it reads back
// as the quiet NaN.
OrderedJson FloatToJson(float value) {
    if (std::isnan(value)) return OrderedJson{{kFloatTag, "nan"}};
    if (std::isinf(value)) return OrderedJson{{kFloatTag, value > 0 ? "inf" : "-inf"}};
    return FloatJson(value);
}

std::optional<float> NonFiniteFromJson(const OrderedJson& value) {
    // The shape must match exactly, so {"float": "nan", "x": 1} or {"float": 2} is not taken for a
    // float and Load keeps it as a foreign member. The tests run in this order because the tag may
    // only be looked up once it is known to exist.
    if (!value.is_object() || value.size() != 1 || !value.contains(kFloatTag) || !value[kFloatTag].is_string())
        return std::nullopt;
    const auto& text = value[kFloatTag].get_ref<const std::string&>();
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) { Load(); }

void PreferenceStore::Load() {
    // The document is a named local because items() refers to it for the whole loop. The flag
    // filled in here is what later makes Save move the old file away before writing.
    const OrderedJson doc = LoadJsonObjectFile(file_, "preferences file", &damagedInPlace_);
    for (const auto& [key, value] : doc.items()) {
        // Integers are tried first: 7 becomes an int32, 7.5 falls to the float branch, and
        // 3000000000, an integer too wide for 32 bits, ends in kept_. Loading leaves dirty_ alone,
        // so a store just read has nothing to save.
        if (auto i = JsonInt32(value)) values_[key] = *i;
        else if (value.is_number_float()) values_[key] = static_cast<float>(value.get<double>());
        else if (value.is_string()) values_[key] = value.get<std::string>();
        else if (auto f = NonFiniteFromJson(value)) values_[key] = *f;
        else kept_[key] = WriteJson(value);
    }
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    // Integers beyond 24 bits may round: 16777217 reads as 16777216.
    if (auto* i = std::get_if<std::int32_t>(&it->second)) return static_cast<float>(*i);
    return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end() || kept_.find(key) != kept_.end();
}

void PreferenceStore::Forget(std::string_view key) {
    if (auto it = kept_.find(key); it != kept_.end()) {
        // Erased through the iterator, since std::map takes a string_view in find here but its
        // erase by key does so only from C++23.
        kept_.erase(it);
        // Raised here because DeleteKey returns early when values_ lacks the key, and the removal
        // must still reach the file.
        dirty_ = true;
    }
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Forget(key);
    auto it = values_.find(key);
    // Variants compare by kind before value, so a stored 5.0f is not equal to the integer 5 and is
    // replaced. An equal integer leaves dirty_ as it was and causes no write.
    if (it != values_.end() && it->second == Value(value)) return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

// With a plain == a key holding NaN would become dirty at every set of the same NaN, and storing
// -0.0 over 0.0 would be skipped.
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Forget(key);
    auto it = values_.find(key);
    // Compared by bits: NaN equals itself here and -0.0 differs from 0.0.
    if (it != values_.end())
        if (auto* f = std::get_if<float>(&it->second); f && std::memcmp(f, &value, sizeof value) == 0) return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Forget(key);
    auto it = values_.find(key);
    if (it != values_.end())
        if (auto* s = std::get_if<std::string>(&it->second); s && *s == value) return;
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Forget(key);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty() && kept_.empty()) return;
    values_.clear();
    kept_.clear();
    dirty_ = true;
}

bool PreferenceStore::Save() {
    // A store without a file has nowhere to write, so its changes count as saved and the call
    // succeeds.
    if (file_.empty()) dirty_ = false;
    if (!dirty_) return true;
    OrderedJson doc = OrderedJson::object();
    // Both maps iterate in key order, so the file lists the values sorted by key and then the kept
    // members, whatever order it had when loaded.
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<std::int32_t>(&value)) doc[key] = *i;
        else if (auto* f = std::get_if<float>(&value)) doc[key] = FloatToJson(*f);
        else doc[key] = std::get<std::string>(value);
    }
    // The text is parsed again so that it goes in as a JSON value and not as a quoted string.
    for (const auto& [key, text] : kept_)
        if (auto value = ReadJson(text)) doc[key] = std::move(*value);
    // An unusable file that could not be kept aside at load is never written over: each save tries again.
    if (damagedInPlace_) {
        // Once the move succeeds the flag stays down, and later saves go straight to the write.
        damagedInPlace_ = !MoveAside(file_).has_value();
        if (damagedInPlace_) {
            Log::Error("the preferences were not saved: the unusable file " + file_.string() +
                       " could not be kept aside; they stay in memory and the next save tries again");
            return false;
        }
    }
    const fs::path folder = file_.parent_path();
    // A bare file name such as "prefs.json" has an empty parent path, so there is no folder to
    // create. If creating a folder fails, the write is not attempted.
    if ((!folder.empty() && !EnsureFolder(folder)) || !WriteFileAtomically(file_, WriteJson(doc) + "\n")) {
        Log::Error("the preferences were not saved; they stay in memory and the next save tries again");
        return false;
    }
    dirty_ = false;
    return true;
}

namespace {

// The store of this engine run: the run's end writes what changed into its file (when it has one) and the
// next run starts from a fresh store, so that no run reads what another left in memory.
struct RunStore {
    // Starts as an in-memory store, so Prefs::store() has something to return before Open is
    // called.
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>();
    RunStore() = default;
    RunStore(const RunStore&) = delete;
    RunStore& operator=(const RunStore&) = delete;
    ~RunStore() {
        if (store && store->unsaved() && !store->file().empty()) store->Save();
    }
};

// Returns the owning pointer by reference so that Open and Install can swap the store in place.
std::unique_ptr<PreferenceStore>& Current() {
    static RunScoped<RunStore> run;
    return run.get().store;
}

}  // namespace

// The new file is read before the old store is destroyed. Replacing a store does not save it, so
// pending changes must be saved first.
void Prefs::Open(fs::path file) { Current() = std::make_unique<PreferenceStore>(std::move(file)); }

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_unique<PreferenceStore>();
}

// The reference is good only until the next Open, Install or end of the run.
PreferenceStore& Prefs::store() { return *Current(); }

}  // namespace engine
