// Whole-file operations with POSIX calls where durability matters (fsync of the file and of its folder).
#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText() {
    return std::strerror(errno);
}

// Writes every byte, retrying short writes and interruptions.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Unique within the process, and the process id keeps two programs apart.
fs::path TemporaryBeside(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    fs::path temp = file;
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    temp += std::string(kTemporaryFileSuffix);
    return temp;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<Bytes> ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("cannot read " + file.string());
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> ReadFileString(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("cannot read " + file.string());
        return std::nullopt;
    }
    return out;
}

bool WriteFileAtomically(const fs::path& file, std::string_view content) {
    const fs::path temp = TemporaryBeside(file);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::Error("cannot write " + file.string() + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    std::string error = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("cannot write " + file.string() + ": " + error);
        return false;
    }
    // The rename is durable only once the folder's entry is on disk; the content is already safe.
    if (!SyncFolder(file.parent_path())) Log::Warning("cannot flush the folder of " + file.string());
    return true;
}

bool WriteFileAtomically(const fs::path& file, const Bytes& content) {
    return WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

bool AppendToFile(const fs::path& file, std::string_view content) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::Error("cannot append to " + file.string() + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, content.data(), content.size());
    std::string error = ok ? std::string() : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText();
    }
    if (!ok) Log::Error("cannot append to " + file.string() + ": " + error);
    return ok;
}

bool RemoveFile(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) {
        Log::Error("cannot delete " + file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::vector<std::string> ListFiles(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        Log::Error("cannot create the folder " + folder.string() +
                   (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    return true;
}

std::size_t RemoveLeftoverTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && EndsWith(it->path().filename().string(), kTemporaryFileSuffix))
            found.push_back(it->path());
    for (const auto& path : found) {
        std::error_code rm;
        if (fs::remove(path, rm)) ++removed;
    }
    if (removed > 0)
        Log::Info("removed " + std::to_string(removed) + " unfinished temporary file(s) in " +
                  folder.string());
    return removed;
}

std::optional<fs::path> MoveAside(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    fs::path base = file;
    base += std::string(".corrupt-") + stamp;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path target = base;
        if (attempt > 1) target += "-" + std::to_string(attempt);
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        // link + unlink never replaces an existing file, unlike rename.
        if (::link(file.c_str(), target.c_str()) == 0) {
            ::unlink(file.c_str());
            Log::Warning("kept the unreadable file " + file.string() + " as " + target.filename().string());
            return target;
        }
        if (errno == EEXIST) continue;
        break;
    }
    Log::Error("cannot keep the unreadable file " + file.string() + " aside: " + ErrnoText());
    return std::nullopt;
}

std::string_view StripUtf8Bom(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace engine
