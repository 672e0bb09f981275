// The game's save storage: one file per document, "<directory><name>.dat", holding the DES-CBC (PKCS#7)
// encryption of the UTF-8 byte-order mark followed by the document's compact JSON text.
//
// A write replaces the file atomically (temporary file, flush, rename), so a failed or interrupted write
// leaves the previous content. A file that exists but cannot be read is logged and kept aside
// ("<name>.dat.corrupt-<time>") before its name is written again, so the player's data is never destroyed
// silently.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/crypto.h"
#include "framework/storage/save_storage.h"
#include "framework/storage/save_storage_configuration.h"

namespace VoTech {

class DefaultStorage final : public SaveStorage {
public:
    static constexpr std::string_view SaveFileExtension = ".dat";

    // The directory is normalised (NormalizeDirectory) but neither created nor checked.
    explicit DefaultStorage(std::string_view saveDirectory,
                            const SaveStorageConfiguration& configuration = SaveStorageConfiguration::Load());
    ~DefaultStorage() override;

    // Nothing for a missing file, a refused name, a closed storage, or a file that cannot be read (which is
    // then logged and kept aside).
    std::optional<SaveData> Read(std::string_view name) override;
    // Nothing removes the file (true when none is there afterwards). A refused name or a closed storage
    // writes nothing and gives false.
    bool Write(std::string_view name, const std::optional<SaveData>& data) override;
    void Dispose() override;

    // Whether the file at this full path decrypts and parses (empty content counts as readable).
    bool Verify(const std::filesystem::path& path) const;

    const std::string& saveDirectory() const { return saveDirectory_; }
    // saveDirectory + name + ".dat".
    std::string PathOf(std::string_view name) const;
    bool disposed() const { return !cipher_; }

    // Blanks trimmed at both ends, "\" turned into "/", and one "/" appended unless empty or already there.
    static std::string NormalizeDirectory(std::string_view directory);

private:
    struct Cipher {
        engine::DesBlock key;
        engine::DesBlock iv;
    };
    enum class Content { Value, Empty, Broken };
    struct Decoded {
        Content content = Content::Broken;
        std::optional<SaveData> value;
        std::string reason;
    };

    Decoded Decode(const std::filesystem::path& path) const;
    // Logs why the file is unreadable and moves it aside.
    // False when the file could not be kept aside; it must then not be written over.
    bool KeepAside(std::string_view name, const std::filesystem::path& path, std::string_view reason);
    // Before a file is replaced: one this storage has not read or written is checked, and kept aside when
    // unreadable.
    bool ProtectExisting(std::string_view name, const std::filesystem::path& path);
    bool CheckOpen(std::string_view operation, std::string_view name) const;

    std::string saveDirectory_;
    std::optional<Cipher> cipher_;
    // Documents whose file is known to be readable: read or written by this storage.
    std::set<std::string, std::less<>> readable_;
};

}  // namespace VoTech
