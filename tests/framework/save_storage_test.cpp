// Save storage: the encrypted document files, unreadable files kept aside, refused names, atomic writes that
// survive a failure or a crash in the middle, and the preference-backed storage.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/core/resources.h"
#include "engine/platform/crypto.h"
#include "engine/platform/file_io.h"
#include "engine/platform/prefs.h"
#include "framework/storage/default_storage.h"
#include "framework/storage/player_prefs_save_storage.h"
#include "framework/storage/save_storage_configuration.h"
#include "framework/storage/vo_file.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/platform/platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Bytes;
using platformtest::FilesIn;
using platformtest::TempFolder;
using VoTech::DefaultStorage;
using VoTech::SaveData;

// The values the save format defines, written out here so the test does not trust the code's own copy.
constexpr std::string_view kKeyHex = "3c4c0236f850a033";
// Every Encrypt call below uses this one; only the key can be swapped.
constexpr std::string_view kIvHex = "7e5926a3a01a2140";

// Builds file contents by hand, so the tests can make files the storage itself would not write,
// such as text without a byte-order mark. The mark is left to the caller, and keyHex must parse,
// since the result is dereferenced unchecked.
Bytes Encrypt(std::string_view plain, std::string_view keyHex = kKeyHex) {
    return *engine::DesCbcEncrypt(*engine::ParseDesBlock(keyHex), *engine::ParseDesBlock(kIvHex),
                                  engine::AsBytes(plain));
}

void WriteRaw(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as empty bytes, the same as an empty file, so tests that care about the
// difference also ask fs::exists or list the folder.
Bytes ReadRaw(const fs::path& file) { return engine::ReadFileBytes(file).value_or(Bytes{}); }

// Holds one of each kind of value, with text outside ASCII and an empty object. The members are
// deliberately out of alphabetical order.
SaveData Sample() {
    return SaveData::parse(R"({"player": {"gold": 150, "name": "Ингрид"}, "progress": {"difficulty": 2},
                               "variables": {}, "list": [1, 2.5, true, null, "x"]})");
}

SaveData Bigger() {
    SaveData d = Sample();
    // The 300 extra characters make the encrypted file clearly longer than Sample's, which leaves
    // room to stop a write partway through.
    d["worldMap"]["notes"] = std::string(300, 'n');
    return d;
}

class StorageTest : public enginetest::EngineTest {
protected:
    fs::path dir() const { return tmp_.path(); }
    fs::path file(std::string_view name) const { return tmp_ / (std::string(name) + ".dat"); }
    // The files kept aside for a document.
    std::vector<std::string> KeptAside(std::string_view name) const {
        std::vector<std::string> out;
        for (const auto& f : FilesIn(dir()))
            if (f.rfind(std::string(name) + ".dat.corrupt-", 0) == 0) out.push_back(f);
        return out;
    }

    TempFolder tmp_;
};

TEST_F(StorageTest, ADocumentReadsBackEqualWithItsMemberOrder) {
    DefaultStorage storage(dir().string());
    ASSERT_TRUE(storage.Write("0-Save", Sample()));
    auto back = storage.Read("0-Save");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Sample());
    // Sorted members would start with "list", so "player" in front shows that the order of
    // insertion was kept.
    EXPECT_EQ(back->begin().key(), "player");
    EXPECT_EQ(FilesIn(dir()), std::vector<std::string>{"0-Save.dat"});
    const auto size = fs::file_size(file("0-Save"));
    // The cipher works on blocks of 8 bytes and padding is added even to a full last block, so the
    // size is a multiple of 8 and never 0.
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 8, 0u);
    // Another storage over the same folder (the next run) reads it too.
    EXPECT_EQ(DefaultStorage(dir().string()).Read("0-Save"), Sample());
}

TEST_F(StorageTest, TheFileIsTheByteOrderMarkAndCompactJsonUnderTheDefaultKeyAndIv) {
    DefaultStorage storage(dir().string());
    ASSERT_TRUE(storage.Write("Achievements", SaveData::parse(R"({"a": 1, "b": [2.0, "x"], "c": {"d": false}})")));
    std::string error;
    auto plain = engine::DesCbcDecrypt(*engine::ParseDesBlock(kKeyHex), *engine::ParseDesBlock(kIvHex),
                                       ReadRaw(file("Achievements")), &error);
    ASSERT_TRUE(plain) << error;
    // Besides the mark and the missing spaces, this fixes that 2.0 keeps its ".0" and so reads
    // back as a real number, not an integer.
    EXPECT_EQ(std::string(engine::AsText(*plain)), "\xEF\xBB\xBF{\"a\":1,\"b\":[2.0,\"x\"],\"c\":{\"d\":false}}");
}

TEST_F(StorageTest, TextWithoutTheByteOrderMarkIsReadToo) {
    WriteRaw(file("Arena"), Encrypt(R"({"wave": 3})"));
    EXPECT_EQ(DefaultStorage(dir().string()).Read("Arena"), SaveData::parse(R"({"wave": 3})"));
}

TEST_F(StorageTest, AMissingDocumentIsNoDataWithoutAMessage) {
    DefaultStorage storage(dir().string());
    EXPECT_FALSE(storage.Read("1-Save"));
    EXPECT_TRUE(FilesIn(dir()).empty());
    // A document that was never saved is an ordinary state, so it must not be reported as an
    // error.
    EXPECT_FALSE(Logged("Error"));
}

TEST_F(StorageTest, UnreadableFilesAreNoDataAndAreKeptAside) {
    DefaultStorage writer(dir().string());
    // A properly written file serves as raw material: the cut and flipped cases need valid
    // ciphertext to damage.
    ASSERT_TRUE(writer.Write("probe", Sample()));
    const Bytes good = ReadRaw(file("probe"));
    ASSERT_GT(good.size(), 24u);
    auto flipped = [&](std::size_t at) {
        Bytes b = good;
        // Changes one bit. In CBC mode this garbles the whole plain block at that place and flips
        // the same bit in the block after it.
        b[at] ^= 0x10;
        return b;
    };
    struct Case {
        const char* name;
        Bytes content;
    };
    // The cases fail at different stages. Seven bytes, or three bytes cut off, are not whole
    // blocks; a file short by a full block has a valid size and must be caught by its padding or
    // its JSON; the last few decrypt well but hold no single JSON value.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"seven bytes", Bytes(good.begin(), good.begin() + 7)},
        {"cut short by a block", Bytes(good.begin(), good.end() - 8)},
        {"cut short by three bytes", Bytes(good.begin(), good.end() - 3)},
        {"a bit flipped in the last block", flipped(good.size() - 1)},
        {"a bit flipped in the first block", flipped(2)},
        {"another key", Encrypt("\xEF\xBB\xBF{\"a\":1}", "0123456789abcdef")},
        {"the byte-order mark alone", Encrypt("\xEF\xBB\xBF")},
        {"no text at all", Encrypt("")},
        {"text that is not JSON", Encrypt("\xEF\xBB\xBF{\"a\":")},
        {"two values", Encrypt("\xEF\xBB\xBF{} {}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // Starts each case in an empty folder, so the one file found aside belongs to this case.
        fs::remove_all(dir());
        fs::create_directories(dir());
        WriteRaw(file("0-Save"), c.content);
        DefaultStorage storage(dir().string());
        EXPECT_FALSE(storage.Read("0-Save"));
        EXPECT_TRUE(Logged("the save document \"0-Save\" cannot be read"));
        EXPECT_FALSE(fs::exists(file("0-Save")));
        auto aside = KeptAside("0-Save");
        // Must be an ASSERT, because aside[0] is read next.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadRaw(dir() / aside[0]), c.content);
        // The name is free again, and writing it leaves the kept file alone.
        ASSERT_TRUE(storage.Write("0-Save", Sample()));
        EXPECT_EQ(storage.Read("0-Save"), Sample());
        EXPECT_EQ(ReadRaw(dir() / aside[0]), c.content);
    }
}

TEST_F(StorageTest, AnUnreadableFileIsKeptAsideBeforeAWriteThatDidNotReadIt) {
    // Nine bytes are not a whole number of 8-byte blocks, so no key can make this readable.
    const Bytes broken = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    WriteRaw(file("2-Save"), broken);
    DefaultStorage storage(dir().string());
    // No Read came first, so the write itself has to look at the file in its place before
    // replacing it.
    ASSERT_TRUE(storage.Write("2-Save", Sample()));
    EXPECT_TRUE(Logged("the save document \"2-Save\" cannot be read"));
    auto aside = KeptAside("2-Save");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadRaw(dir() / aside[0]), broken);
    EXPECT_EQ(storage.Read("2-Save"), Sample());
    // A readable file is simply replaced.
    ASSERT_TRUE(DefaultStorage(dir().string()).Write("2-Save", Bigger()));
    // Still the one damaged file from before: replacing a readable document keeps no copy.
    EXPECT_EQ(KeptAside("2-Save").size(), 1u);
}

TEST_F(StorageTest, ADamagedFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    const Bytes broken = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    WriteRaw(file("3-Save"), broken);
    DefaultStorage storage(dir().string());
    // This switch is global, so it is set back right after the one call it is meant for; otherwise
    // later writes would run under it too.
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Nothing);
    EXPECT_FALSE(storage.Write("3-Save", Sample()));
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Any);
    EXPECT_TRUE(Logged("could not be kept aside"));
    // The write was refused and the damaged bytes are still in place: losing the new data is
    // preferred to destroying the only copy of the old.
    EXPECT_EQ(ReadRaw(file("3-Save")), broken);
    EXPECT_TRUE(KeptAside("3-Save").empty());
    // Once the file can be moved, the same write goes through and the damaged file is kept.
    ASSERT_TRUE(storage.Write("3-Save", Sample()));
    ASSERT_EQ(KeptAside("3-Save").size(), 1u);
    EXPECT_EQ(ReadRaw(dir() / KeptAside("3-Save")[0]), broken);
}

TEST_F(StorageTest, AFileSystemWithoutHardLinksStillKeepsTheDamagedFile) {
    const Bytes broken = {1, 1, 2, 3, 5, 8, 13, 21, 34};
    WriteRaw(file("4-Save"), broken);
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::RenameOnly);
    // The result is stored first and asserted after the switch is set back, since a failed ASSERT
    // leaves the test at once.
    const bool wrote = DefaultStorage(dir().string()).Write("4-Save", Sample());
    engine::SetKeepAsideMeansForTests(engine::KeepAsideMeans::Any);
    ASSERT_TRUE(wrote);
    ASSERT_EQ(KeptAside("4-Save").size(), 1u);
    EXPECT_EQ(ReadRaw(dir() / KeptAside("4-Save")[0]), broken);
    EXPECT_EQ(DefaultStorage(dir().string()).Read("4-Save"), Sample());
}

TEST_F(StorageTest, AFolderInADocumentsPlaceReadsAsMissingAndIsNotMoved) {
    // The inner folder makes the place non-empty, so a removal or replacement of it would show
    // below.
    fs::create_directories(file("5-Save") / "inside");
    DefaultStorage storage(dir().string());
    EXPECT_FALSE(storage.Read("5-Save"));
    EXPECT_TRUE(Logged("is not a file"));
    EXPECT_FALSE(storage.Write("5-Save", Sample()));
    EXPECT_TRUE(fs::is_directory(file("5-Save") / "inside"));
    EXPECT_TRUE(KeptAside("5-Save").empty());
}

TEST_F(StorageTest, ADocumentTooDeepToWriteFailsAndLeavesTheOldOne) {
    DefaultStorage storage(dir().string());
    ASSERT_TRUE(storage.Write("6-Save", Sample()));
    // Made in place: copying a value this deep would itself recurse once per level.
    std::optional<SaveData> deep(SaveData::object());
    SaveData* at = &*deep;
    // Indexing a null value with a name turns it into an object and adds a null member, so each
    // step deepens the value by one level and moves the pointer there without copying.
    for (int i = 0; i < 100000; ++i) at = &(*at)["nested"];
    *at = 1;
    EXPECT_FALSE(storage.Write("6-Save", deep));
    EXPECT_TRUE(Logged("nested deeper than"));
    // Read by a new storage, so this is what the file holds: the refusal came before the old
    // document was touched.
    EXPECT_EQ(DefaultStorage(dir().string()).Read("6-Save"), Sample());
}

TEST_F(StorageTest, WritingNoDataRemovesTheDocument) {
    DefaultStorage storage(dir().string());
    ASSERT_TRUE(storage.Write("Arena", Sample()));
    // No value means removal, and success means that the document is gone afterwards, whether or
    // not it was there before.
    EXPECT_TRUE(storage.Write("Arena", std::nullopt));
    EXPECT_FALSE(fs::exists(file("Arena")));
    EXPECT_FALSE(storage.Read("Arena"));
    EXPECT_TRUE(storage.Write("Arena", std::nullopt));  // nothing there: nothing to do
    EXPECT_TRUE(FilesIn(dir()).empty());
}

TEST_F(StorageTest, NamesOtherThanLettersDigitsDashAndUnderscoreAreRefused) {
    DefaultStorage storage(dir().string());
    // The last bytes of "Ingrid\xC3\xA9" are a letter in UTF-8, but only ASCII letters count.
    for (const char* name : {"", "../escape", "a/b", "a.b", "a b", "/abs", "a\\b", "x\n", "Ingrid\xC3\xA9", "*"}) {
        SCOPED_TRACE(name);
        logged.clear();
        EXPECT_FALSE(storage.Write(name, Sample()));
        EXPECT_FALSE(storage.Read(name));
        // Removal needs the same check, or a name such as "../escape" could delete a file outside
        // the folder.
        EXPECT_FALSE(storage.Write(name, std::nullopt));
        EXPECT_TRUE(Logged("refused the save document name"));
    }
    EXPECT_TRUE(FilesIn(dir()).empty());
    EXPECT_FALSE(fs::exists(dir().parent_path() / "escape.dat"));
    for (const char* name : {"0-Save", "Achievements", "Arena", "settings", "a_b-C9"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(storage.Write(name, Sample()));
        EXPECT_EQ(storage.Read(name), Sample());
    }
}

TEST_F(StorageTest, TheDirectoryIsTrimmedWithForwardSlashesAndOneTrailingSlash) {
    struct Case {
        const char* given;
        const char* used;
    };
    // For " a\\b " the spaces go, the backslash turns into a slash and one is appended: "a/b/".
    // Blank input stays "" and does not become "/", which would name the root folder.
    for (const Case& c : {Case{" a\\b ", "a/b/"}, Case{"", ""}, Case{"  \t", ""}, Case{"dir/", "dir/"},
                          Case{"/data/files", "/data/files/"}, Case{"c:\\saves\\", "c:/saves/"}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(DefaultStorage(c.given).saveDirectory(), c.used);
    }
    EXPECT_EQ(DefaultStorage(" " + dir().string() + " ").PathOf("0-Save"), dir().string() + "/0-Save.dat");
    EXPECT_EQ(DefaultStorage("").PathOf("0-Save"), "0-Save.dat");
}

TEST_F(StorageTest, VerifyTellsReadableFilesFromBrokenOnes) {
    DefaultStorage storage(dir().string());
    ASSERT_TRUE(storage.Write("good", Sample()));
    WriteRaw(file("bomonly"), Encrypt("\xEF\xBB\xBF"));
    // Sixteen bytes are two whole blocks, so the size alone does not give this file away.
    WriteRaw(file("broken"), Bytes(16, 7));
    EXPECT_TRUE(storage.Verify(file("good")));
    // Verify accepts the mark without any text, although Read gives no data for the same content.
    EXPECT_TRUE(storage.Verify(file("bomonly")));
    EXPECT_FALSE(storage.Verify(file("broken")));
    EXPECT_FALSE(storage.Verify(file("missing")));
    // Verify only looks: nothing is moved.
    EXPECT_TRUE(fs::exists(file("broken")));
}

TEST_F(StorageTest, AClosedStorageReadsNothingAndRefusesToWrite) {
    DefaultStorage storage(dir().string());
    ASSERT_TRUE(storage.Write("0-Save", Sample()));
    storage.Dispose();
    // The second call must change nothing: closing twice is allowed.
    storage.Dispose();
    EXPECT_TRUE(storage.disposed());
    EXPECT_FALSE(storage.Read("0-Save"));
    EXPECT_FALSE(storage.Write("0-Save", Bigger()));
    EXPECT_TRUE(Logged("the save storage is closed"));
    // A new storage still finds the first document, so the refused write did not reach the file.
    EXPECT_EQ(DefaultStorage(dir().string()).Read("0-Save"), Sample());
}

TEST_F(StorageTest, TheKeyAndIvAreSettingsAndAreNeverLogged) {
    EXPECT_EQ(VoTech::SaveStorageConfiguration::Defaults().saveKey, *engine::ParseDesBlock(kKeyHex));
    EXPECT_EQ(VoTech::SaveStorageConfiguration::Defaults().saveIv, *engine::ParseDesBlock(kIvHex));
    EXPECT_EQ(VoTech::SaveStorageConfiguration::Load().saveKey, *engine::ParseDesBlock(kKeyHex));

    // Only the key is given, so the other value must stay at its default. The upper-case digits
    // have to parse to the same block as the lower-case ones below.
    engine::Resources::Override("Configuration/VoSaveStorageConfiguration", R"({"saveKey": "0123456789ABCDEF"})");
    auto custom = VoTech::SaveStorageConfiguration::Load();
    EXPECT_EQ(custom.saveKey, *engine::ParseDesBlock("0123456789abcdef"));
    EXPECT_EQ(custom.saveIv, *engine::ParseDesBlock(kIvHex));
    ASSERT_TRUE(DefaultStorage(dir().string(), custom).Write("0-Save", Sample()));
    EXPECT_EQ(DefaultStorage(dir().string(), custom).Read("0-Save"), Sample());
    // Under the default pair the same file does not read.
    EXPECT_FALSE(DefaultStorage(dir().string(), VoTech::SaveStorageConfiguration::Defaults()).Read("0-Save"));

    engine::Resources::ClearOverrides();
    engine::Resources::Override("Configuration/VoSaveStorageConfiguration",
                                R"({"saveKey": "feedfacecafe", "saveIv": "0011223344556677"})");
    // "feedfacecafe" has 12 digits where 16 are needed. Only that field falls back to its default;
    // the well-formed one beside it is still taken.
    auto malformed = VoTech::SaveStorageConfiguration::Load();
    EXPECT_EQ(malformed.saveKey, *engine::ParseDesBlock(kKeyHex));
    EXPECT_EQ(malformed.saveIv, *engine::ParseDesBlock("0011223344556677"));
    EXPECT_TRUE(Logged("\"saveKey\" is not 16 hexadecimal digits"));

    // The log is not cleared in this test, so the check covers the messages of every load, read
    // and write above. Both spellings of the overridden key are looked for.
    for (const char* secret : {"3c4c0236f850a033", "7e5926a3a01a2140", "feedfacecafe", "0011223344556677",
                               "0123456789ABCDEF", "0123456789abcdef"})
        EXPECT_FALSE(Logged(secret)) << secret;
}

// Makes the folder unwritable: dropping root's privileges where the test runs as root, since root writes
// into read-only folders regardless.
class ReadOnlyFolder {
public:
    // The parent folder is opened first because an unprivileged user must pass through it to reach
    // this one. The object must live for the whole time the folder is to stay unwritable.
    explicit ReadOnlyFolder(const fs::path& folder) : folder_(folder) {
        ::chmod(folder_.parent_path().c_str(), 0755);
        ::chmod(folder_.c_str(), 0555);
        if (::geteuid() == 0) {
            // Only the effective user changes, so the destructor can return to root. If the change
            // fails, ready_ stays false and the test is skipped.
            if (::seteuid(65534) != 0) return;
            dropped_ = true;
        }
        // AT_EACCESS asks for the effective user. A plain access check would use the real one,
        // which is still root after seteuid.
        ready_ = ::faccessat(AT_FDCWD, folder_.c_str(), W_OK, AT_EACCESS) != 0;
    }
    ~ReadOnlyFolder() {
        // Root has to come back before the chmod, which needs the owner or root. If it cannot, the
        // process stops rather than run the remaining tests as the wrong user.
        if (dropped_ && ::seteuid(0) != 0) std::abort();
        ::chmod(folder_.c_str(), 0755);
    }
    bool ready() const { return ready_; }

private:
    fs::path folder_;
    bool dropped_ = false;
    bool ready_ = false;
};

TEST_F(StorageTest, AWriteIntoAReadOnlyFolderFailsWithoutTouchingTheOldFile) {
    fs::create_directories(dir() / "saves");
    const fs::path folder = dir() / "saves";
    DefaultStorage storage(folder.string());
    ASSERT_TRUE(storage.Write("0-Save", Sample()));
    ::chmod((folder / "0-Save.dat").c_str(), 0644);
    const Bytes before = ReadRaw(folder / "0-Save.dat");
    // Both start as true, so the expected false can only come from the calls. They are checked
    // after the guard has restored the folder.
    bool wrote = true, removed = true;
    std::optional<SaveData> during;
    {
        ReadOnlyFolder readOnly(folder);
        if (!readOnly.ready()) GTEST_SKIP() << "cannot make a folder read-only here";
        wrote = storage.Write("0-Save", Bigger());
        removed = storage.Write("0-Save", std::nullopt);
        // Works under the lowered user because the file was given mode 0644 above.
        during = storage.Read("0-Save");
    }
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(removed);
    EXPECT_TRUE(Logged("the save document \"0-Save\" was not written"));
    EXPECT_TRUE(Logged("the save document \"0-Save\" was not removed"));
    EXPECT_EQ(during, Sample());
    EXPECT_EQ(ReadRaw(folder / "0-Save.dat"), before);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"0-Save.dat"});
}

TEST_F(StorageTest, AWriteIntoAMissingFolderFailsAndSaysSo) {
    DefaultStorage storage((dir() / "nowhere").string());
    EXPECT_FALSE(storage.Write("0-Save", Sample()));
    EXPECT_TRUE(Logged("the save document \"0-Save\" was not written"));
    // A write does not create the folder it is aimed at.
    EXPECT_FALSE(fs::exists(dir() / "nowhere"));
}

// The size of the file a document is written as.
std::size_t EncryptedSize(const SaveData& data) { return (3 + engine::WriteJson(data).size()) / 8 * 8 + 8; }

// Sets a file size limit for the process: a write that crosses it stops there, as a full disk would stop
// it (root included). With `crash`, crossing it kills the process on the spot; otherwise the write fails.
void LimitFileSize(rlim_t bytes, bool crash) {
    // Only the soft limit is changed. The hard limit stays, so an unprivileged process can raise
    // the soft one again. With the signal ignored, the write that crosses the limit returns an
    // error instead of killing the process.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, crash ? SIG_DFL : SIG_IGN);
}

TEST_F(StorageTest, AWriteThatFailsHalfwayKeepsTheOldDocument) {
    DefaultStorage storage(dir().string());
    ASSERT_TRUE(storage.Write("0-Save", Sample()));
    // The limit and the signal handler apply to the whole process, so both are saved here and
    // restored right after the write, before any message of the test framework could run into
    // them.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Half the size lets the write begin and then stop partway, which is harder to handle than a
    // write that fails at the start.
    LimitFileSize(EncryptedSize(Bigger()) / 2, false);
    bool wrote = storage.Write("0-Save", Bigger());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(wrote);
    EXPECT_TRUE(Logged("the save document \"0-Save\" was not written"));
    EXPECT_EQ(storage.Read("0-Save"), Sample());
    EXPECT_EQ(FilesIn(dir()), std::vector<std::string>{"0-Save.dat"});  // no temporary left behind
}

// A process that stores a document and dies wherever the file size limit stops it.
[[noreturn]] void StoreAndDie(const fs::path& folder, const SaveData& data, rlim_t limit) {
    // The default action of SIGXFSZ also dumps core; with this limit at 0 no core file is written.
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    LimitFileSize(limit, true);
    DefaultStorage storage(folder.string());
    storage.Write("0-Save", data);
    // Got through: the machine goes down right after the write.
    ::kill(::getpid(), SIGKILL);
    // SIGKILL cannot be caught, so this is not reached; it keeps the promise of [[noreturn]].
    std::abort();
}

TEST_F(StorageTest, ADocumentSurvivesACrashInTheMiddleOfItsWrite) {
    // The "fast" style forks at the statement, so the child works in this test's temporary folder.
    // The "threadsafe" style would run the test from its start in a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    const SaveData old = Sample();
    const SaveData next = Bigger();
    // The three bytes of the mark are added and the sum goes up to the next whole block, even when
    // it already fills one: 5 bytes of JSON give 8 / 8 * 8 + 8 = 16, and 10 bytes give 16 too.
    const std::size_t full = EncryptedSize(next);
    ASSERT_GT(full, EncryptedSize(old));

    struct Case {
        rlim_t limit;
        bool completes;
    };
    // Cuts after one byte, after one block, in the middle and one byte before the end. The last
    // limit equals the size, which does not cross it, so that write completes.
    const std::vector<Case> cases = {{1, false}, {8, false}, {full / 2, false}, {full - 1, false}, {full, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        fs::remove_all(dir());
        fs::create_directories(dir());
        ASSERT_TRUE(DefaultStorage(dir().string()).Write("0-Save", old));

        // The limit is set in the child only, so the parent can go on writing files. The signal
        // tells the two outcomes apart: SIGXFSZ while writing, SIGKILL after the write returned.
        if (c.completes) EXPECT_EXIT(StoreAndDie(dir(), next, c.limit), testing::KilledBySignal(SIGKILL), "");
        else EXPECT_EXIT(StoreAndDie(dir(), next, c.limit), testing::KilledBySignal(SIGXFSZ), "");

        // What the crash left: the document, and a temporary cut off at the limit when it died writing.
        std::vector<std::string> left = FilesIn(dir());
        if (!c.completes) {
            ASSERT_EQ(left.size(), 2u);
            // Takes the second entry for the temporary, so the test counts on "0-Save.dat" being
            // listed first.
            const fs::path temporary = dir() / left[1];
            EXPECT_TRUE(left[1].ends_with(engine::kTemporaryFileSuffix));
            // A write may fill the file up to the limit, and only going past it raises the signal,
            // so exactly that many bytes are left.
            EXPECT_EQ(fs::file_size(temporary), c.limit);
        } else {
            EXPECT_EQ(left, std::vector<std::string>{"0-Save.dat"});
        }

        // The next run: the interrupted write's temporary is cleaned up and the document reads whole.
        engine::RemoveLeftoverTemporaries(dir());
        DefaultStorage restarted(dir().string());
        std::optional<SaveData> read = restarted.Read("0-Save");
        ASSERT_TRUE(read);
        // Either the whole old document or the whole new one, never a mixture: the new one counts
        // only once its write has finished.
        EXPECT_EQ(*read, c.completes ? next : old);
        EXPECT_EQ(FilesIn(dir()), std::vector<std::string>{"0-Save.dat"});
        EXPECT_TRUE(KeptAside("0-Save").empty());
    }
}

TEST_F(StorageTest, VoFileReadsAndReplacesWholeFiles) {
    const fs::path text = dir() / "config.json";
    ASSERT_TRUE(VoTech::VoFile::WriteAllBytes(text, Bytes{0xEF, 0xBB, 0xBF, '{', '}'}));
    // Reading as text drops the byte-order mark, while reading as bytes keeps all five.
    EXPECT_EQ(VoTech::VoFile::ReadAllText(text), "{}");
    EXPECT_EQ(VoTech::VoFile::ReadAllBytes(text), (Bytes{0xEF, 0xBB, 0xBF, '{', '}'}));
    // One byte replaces five, so a tail left over from the longer content would show in the next
    // read.
    ASSERT_TRUE(VoTech::VoFile::WriteAllBytes(text, Bytes{'x'}));
    EXPECT_EQ(VoTech::VoFile::ReadAllText(text), "x");
    EXPECT_FALSE(VoTech::VoFile::ReadAllBytes(dir() / "missing"));
    EXPECT_FALSE(VoTech::VoFile::WriteAllBytes(dir() / "no" / "folder.bin", Bytes{1}));
}

// The engine's store is shared by the whole process, so it is replaced on both sides of each test
// to keep saved documents from reaching the next one.
class PrefsStorageTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::Install(nullptr);
    }
    void TearDown() override {
        engine::Prefs::Install(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(PrefsStorageTest, DocumentsLiveAsTextUnderSaveKeys) {
    VoTech::PlayerPrefsSaveStorage storage("ignored");
    EXPECT_FALSE(storage.Read("Arena"));
    ASSERT_TRUE(storage.Write("Arena", Sample()));
    // The text is stored as plain compact JSON, neither encrypted nor marked, and the folder
    // argument plays no part in the key.
    EXPECT_EQ(engine::Prefs::GetString("save_Arena"), engine::WriteJson(Sample()));
    EXPECT_EQ(storage.Read("Arena"), Sample());
    // No data leaves the key holding "".
    ASSERT_TRUE(storage.Write("Arena", std::nullopt));
    EXPECT_TRUE(engine::Prefs::HasKey("save_Arena"));
    // The default "x" tells the cases apart: an absent key would give "x", a stored empty text
    // gives "".
    EXPECT_EQ(engine::Prefs::GetString("save_Arena", "x"), "");
    EXPECT_FALSE(storage.Read("Arena"));
}

TEST_F(PrefsStorageTest, TextThatIsNotJsonIsNoDataAndLogged) {
    // Put in past the storage, which would not write broken JSON itself.
    engine::Prefs::SetString("save_Arena", "{\"wave\":");
    VoTech::PlayerPrefsSaveStorage storage;
    EXPECT_FALSE(storage.Read("Arena"));
    EXPECT_TRUE(Logged("is not JSON"));
    // Names are checked here too, although this storage makes no file path from them.
    EXPECT_FALSE(storage.Write("../Arena", Sample()));
}

}  // namespace
