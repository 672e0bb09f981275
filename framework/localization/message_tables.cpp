// Reading a message file token by token, so that integers, 64-bit integers and fractions stay apart and one
// bad member costs only itself.
#include "framework/localization/message_tables.h"

#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"
#include "engine/platform/json.h"

namespace VoTech {
namespace {

class FlatteningReader final : public nlohmann::json::json_sax_t {
public:
    FlatteningReader(std::string_view fileName, std::string_view source, MessageTables& tables)
        : source_(source), tables_(tables) {
        prefixes_.emplace_back(fileName);
    }

    bool null() override { return Unexpected("null"); }
    bool boolean(bool) override { return Unexpected("a boolean"); }
    bool number_integer(number_integer_t value) override {
        if (!Value()) return started_;
        tables_.integers[CurrentId()] = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (!Value()) return started_;
        // Beyond the 64-bit range an integer reads as a fraction, as everywhere else.
        if (engine::IntegerKind(value) == engine::JsonNumberKind::Double)
            tables_.doubles[CurrentId()] = static_cast<double>(value);
        else tables_.integers[CurrentId()] = static_cast<std::int64_t>(value);
        return true;
    }
    bool number_float(number_float_t value, const string_t&) override {
        if (!Value()) return started_;
        tables_.doubles[CurrentId()] = value;
        return true;
    }
    bool string(string_t& value) override {
        if (!Value()) return started_;
        tables_.texts[CurrentId()] = value;
        return true;
    }
    bool binary(binary_t&) override { return Unexpected("binary data"); }

    bool start_object(std::size_t) override {
        if (!started_) {
            started_ = true;
            return true;
        }
        if (skipDepth_ > 0) {
            ++skipDepth_;
            return true;
        }
        prefixes_.push_back(CurrentId());
        return true;
    }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool end_object() override {
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        if (prefixes_.size() > 1) prefixes_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (!started_) return false;
        if (skipDepth_ == 0) Unexpected("an array");
        ++skipDepth_;
        return true;
    }
    bool end_array() override {
        if (skipDepth_ > 0) --skipDepth_;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        // A text that is not an object at all is no message file; that is not worth a message.
        if (started_)
            engine::Log::Error(std::string(source_) + ": malformed JSON at byte " + std::to_string(position) + " (" +
                               error.what() + "); the members before it are kept");
        return false;
    }

private:
    // Whether a plain value is to be stored: false before the root object (the file is not read) and inside
    // a skipped value.
    bool Value() const { return started_ && skipDepth_ == 0; }

    bool Unexpected(std::string_view kind) {
        if (!started_) return false;
        if (skipDepth_ == 0)
            engine::Log::Error(std::string(source_) + ": " + CurrentId() + " holds " + std::string(kind) +
                               ", which is not expected in a message file; the member is skipped");
        return true;
    }

    std::string CurrentId() const { return prefixes_.back() + "." + key_; }

    std::string_view source_;
    MessageTables& tables_;
    // The id prefix of each open object: the file name, then one more key per nested object.
    std::vector<std::string> prefixes_;
    std::string key_;
    bool started_ = false;
    // Open arrays and objects inside a skipped value.
    int skipDepth_ = 0;
};

}  // namespace

void MessageFileReader::Read(std::string_view text, std::string_view fileName, std::string_view source,
                             MessageTables& tables) {
    text = engine::StripUtf8Bom(text);
    FlatteningReader reader(fileName, source, tables);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const std::exception& e) { engine::Log::Error(std::string(source) + ": " + e.what()); }
}

}  // namespace VoTech
