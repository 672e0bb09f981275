// Reading, writing and removing the encrypted document files.
#include "framework/storage/default_storage.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/file_io.h"

namespace VoTech {
namespace fs = std::filesystem;
namespace {

// Keeps each document as an encrypted JSON file and checks an unfamiliar file before replacing it.
// Decode undoes the steps of Write in reverse order (decrypt, strip the byte-order mark, parse)
// and serves reading, verifying and the check before a write. The set readable_ links the calls: a
// successful Read or Write adds the name, and later writes then replace that file without decoding
// it first. Dispose drops the cipher, after which reads and writes are refused.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

DefaultStorage::DefaultStorage(std::string_view saveDirectory, const SaveStorageConfiguration& configuration)
    : saveDirectory_(NormalizeDirectory(saveDirectory)), cipher_(Cipher{configuration.saveKey, configuration.saveIv}) {}

DefaultStorage::~DefaultStorage() { DefaultStorage::Dispose(); }

// " saves\slot " becomes "saves/slot/"; blanks inside the text stay. Text made only of blanks
// becomes empty and gets no slash, so PathOf then gives a bare file name instead of one at the
// root.
std::string DefaultStorage::NormalizeDirectory(std::string_view directory) {
    while (!directory.empty() && IsBlank(directory.front())) directory.remove_prefix(1);
    while (!directory.empty() && IsBlank(directory.back())) directory.remove_suffix(1);
    std::string out(directory);
    for (char& c : out)
        if (c == '\\') c = '/';
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string DefaultStorage::PathOf(std::string_view name) const {
    return saveDirectory_ + std::string(name) + std::string(SaveFileExtension);
}

void DefaultStorage::Dispose() {
    cipher_.reset();
    readable_.clear();
}

bool DefaultStorage::CheckOpen(std::string_view operation, std::string_view name) const {
    if (cipher_) return true;
    engine::Log::Error("the save storage is closed: cannot " + std::string(operation) + " " + Quoted(name));
    return false;
}

// The result starts as Broken, so an early return only has to fill in its reason. Nothing on disk
// or in readable_ changes here, which lets Verify check a file without side effects.
DefaultStorage::Decoded DefaultStorage::Decode(const fs::path& path) const {
    Decoded out;
    if (!cipher_) {
        out.reason = "the storage is closed";
        return out;
    }
    auto bytes = engine::ReadFileBytes(path);
    if (!bytes) {
        out.reason = "the file cannot be read";
        return out;
    }
    std::string error;
    auto plain = engine::DesCbcDecrypt(cipher_->key, cipher_->iv, *bytes, &error);
    if (!plain) {
        out.reason = "it does not decrypt: " + error;
        return out;
    }
    std::string_view text = engine::StripUtf8Bom(engine::AsText(*plain));
    // A file can decrypt well and hold only the byte-order mark. Verify accepts that, while Read
    // and ProtectExisting treat it as no document and have it kept aside.
    if (text.empty()) {
        out.content = Content::Empty;
        out.reason = "it holds no document";
        return out;
    }
    auto value = engine::ReadJson(text, &error);
    if (!value) {
        out.reason = "it is not JSON: " + error;
        return out;
    }
    out.content = Content::Value;
    out.value = std::move(value);
    return out;
}

bool DefaultStorage::Verify(const fs::path& path) const { return Decode(path).content != Content::Broken; }

bool DefaultStorage::KeepAside(std::string_view name, const fs::path& path, std::string_view reason) {
    // The name is unmarked before the move, so if the move fails the next write checks the file
    // again instead of replacing it.
    readable_.erase(std::string(name));
    engine::Log::Error("the save document " + Quoted(name) + " cannot be read (" + std::string(reason) +
                       "); it reads as no data and its file is kept aside");
    return engine::MoveAside(path).has_value();
}

std::optional<SaveData> DefaultStorage::Read(std::string_view name) {
    if (!CheckName(name) || !CheckOpen("read", name)) return std::nullopt;
    const fs::path path = PathOf(name);
    std::error_code ec;
    if (!fs::exists(path, ec) || engine::IsNotAFile(path, "the save document")) {
        // The file may have gone since it was marked. Unmarking the name means that a file
        // appearing there later is checked before a write replaces it.
        readable_.erase(std::string(name));
        return std::nullopt;
    }
    Decoded decoded = Decode(path);
    if (decoded.content != Content::Value) {
        KeepAside(name, path, decoded.reason);
        return std::nullopt;
    }
    readable_.insert(std::string(name));
    return std::move(decoded.value);
}

bool DefaultStorage::ProtectExisting(std::string_view name, const fs::path& path) {
    // This spares repeated saves from decrypting and parsing the old file each time.
    if (readable_.count(name) != 0) return true;
    std::error_code ec;
    // A folder in the document's place is never moved; the write over it fails on its own.
    if (!fs::exists(path, ec) || engine::IsNotAFile(path, "the save document")) return true;
    Decoded decoded = Decode(path);
    // KeepAside runs only when there is no value, and its false result makes Write give up before
    // it touches the file.
    return decoded.content == Content::Value || KeepAside(name, path, decoded.reason);
}

bool DefaultStorage::Write(std::string_view name, const std::optional<SaveData>& data) {
    if (!CheckName(name) || !CheckOpen("write", name)) return false;
    const fs::path path = PathOf(name);
    if (!data) {
        readable_.erase(std::string(name));
        std::error_code ec;
        // exists follows a symbolic link and reports false when the target is missing. The second
        // test finds such a link, so it is removed too.
        if (!fs::exists(path, ec) && !fs::is_symlink(path, ec)) return true;
        if (!engine::RemoveFile(path)) {
            engine::Log::Error("the save document " + Quoted(name) + " was not removed");
            return false;
        }
        return true;
    }
    if (!ProtectExisting(name, path)) {
        engine::Log::Error("the save document " + Quoted(name) +
                           " was not written: its unreadable file could not be kept aside and stays as it is");
        return false;
    }
    std::string error;
    auto text = engine::TryWriteJson(*data, &error);
    if (!text) {
        engine::Log::Error("the save document " + Quoted(name) + " was not written: " + error);
        return false;
    }
    std::string plain(kUtf8Bom);
    plain += *text;
    auto encrypted = engine::DesCbcEncrypt(cipher_->key, cipher_->iv, engine::AsBytes(plain));
    // A failed encryption stops the condition before the file is touched.
    if (!encrypted || !engine::WriteFileAtomically(path, *encrypted)) {
        engine::Log::Error("the save document " + Quoted(name) + " was not written");
        return false;
    }
    // The name is marked only once the new content is in place, because the mark lets the next
    // Write skip its check.
    readable_.insert(std::string(name));
    return true;
}

}  // namespace VoTech
