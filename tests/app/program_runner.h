// Runs the kestrava program as a player would, and reads back what it printed and wrote (its saves too).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/graphics/image.h"
#include "engine/platform/crypto.h"
#include "framework/storage/save_storage_configuration.h"

extern char** environ;

namespace apptest {

struct RunResult {
    int status = -1;  // the exit status; -1 when the program did not exit normally
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program (the game, else the examples program, whose components some test scenes use) with these
// arguments; its output is caught in files of `scratch`.
inline RunResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                            const char* program = KESTRAVA_PROGRAM) {
    std::filesystem::create_directories(scratch);
    const std::string out = (scratch / "stdout.txt").string(), err = (scratch / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    RunResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    return result;
}

// A save file decrypted with the default key and IV: the byte-order mark, then the record's JSON text (in
// `text`); the record, or a discarded value when it does not read.
inline nlohmann::ordered_json DecryptSave(const std::filesystem::path& file, std::string& text) {
    const std::string bytes = ReadAll(file);
    const auto key = engine::ParseDesBlock(VoTech::SaveStorageConfiguration::kDefaultKeyHex);
    const auto iv = engine::ParseDesBlock(VoTech::SaveStorageConfiguration::kDefaultIvHex);
    EXPECT_TRUE(key && iv);
    if (!key || !iv) return {};
    std::string error;
    const auto plain = engine::DesCbcDecrypt(*key, *iv, engine::AsBytes(bytes), &error);
    EXPECT_TRUE(plain) << error;
    if (!plain) return {};
    text.assign(plain->begin(), plain->end());
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    return nlohmann::ordered_json::parse(text.substr(3), nullptr, false);
}

// Writes the record as a save file encrypted with the default key and IV, after the byte-order mark.
inline void WriteSave(const std::filesystem::path& file, const nlohmann::ordered_json& record) {
    const std::string plain = "\xEF\xBB\xBF" + record.dump();
    const auto key = engine::ParseDesBlock(VoTech::SaveStorageConfiguration::kDefaultKeyHex);
    const auto iv = engine::ParseDesBlock(VoTech::SaveStorageConfiguration::kDefaultIvHex);
    EXPECT_TRUE(key && iv);
    if (!key || !iv) return;
    const auto sealed = engine::DesCbcEncrypt(*key, *iv, engine::AsBytes(plain));
    EXPECT_TRUE(sealed);
    if (!sealed) return;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(sealed->data()), static_cast<std::streamsize>(sealed->size()));
}

// Whether the picture a run wrote equals the committed one of this name in the test content's expected/ folder
// (same size, same pixels); the message names both files.
inline ::testing::AssertionResult SamePictureAsCommitted(const std::filesystem::path& picture,
                                                         const std::string& name) {
    std::string error;
    const std::filesystem::path committed = std::filesystem::path(KESTRAVA_TEST_CONTENT) / "expected" / name;
    const std::string bytes = ReadAll(picture), wanted = ReadAll(committed);
    const auto shot = engine::DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                          engine::ImageLimits::Content(), &error);
    const auto expected = engine::DecodeImage(reinterpret_cast<const std::uint8_t*>(wanted.data()), wanted.size(),
                                              engine::ImageLimits::Content(), &error);
    if (!shot || !expected) return ::testing::AssertionFailure() << "unreadable picture: " << error;
    if (shot->width == expected->width && shot->height == expected->height && shot->rgba == expected->rgba)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << picture << " differs from " << committed;
}

// A test with an empty scratch folder of its own, named after the test, for the runs it makes. A test named
// "...InAWindow" runs twice in the suite: as itself, skipped without a display, and under the virtual display
// by the window test of its name, perhaps at the same time. It skips before touching its folder, and in a
// window it works in a folder of the display's own, so neither run clears the other's.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string folder = std::string(info->test_suite_name()) + "." + info->name();
        if (std::string_view(info->name()).ends_with("InAWindow")) {
            const char* display = std::getenv("DISPLAY");
            if (!display) GTEST_SKIP() << "no display";
            folder += ".display";
            for (const char c : std::string_view(display))
                folder += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        scratch_ = std::filesystem::path(KESTRAVA_TEST_SCRATCH) / folder;
        std::filesystem::remove_all(scratch_);
        std::filesystem::create_directories(scratch_);
    }
    std::filesystem::path scratch_;
};

}  // namespace apptest
