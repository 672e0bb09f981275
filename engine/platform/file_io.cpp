// Whole-file operations with POSIX calls where durability matters (fsync of the file and of its folder).
#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Reads, replaces, appends to, lists and sets aside whole files. An atomic write fills a temporary
// beside the target, flushes it, renames it over the target and flushes the folder last, so a
// crash leaves the old or the new content and perhaps a temporary, which RemoveLeftoverTemporaries
// deletes. MoveAside keeps an unusable file under a free time-stamped name. Error texts come from
// errno, so they must be taken before another call can change it.
std::string ErrnoText() { return std::strerror(errno); }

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
    // The parent path of a bare file name is empty and means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Unique within the process, and the process id keeps two programs apart.
fs::path TemporaryBeside(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    // The temporary shares the target's folder because rename works only within one file system.
    // "save.json" in process 4321 becomes "save.json.4321-0" plus the suffix.
    fs::path temp = file;
    temp += "." + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    temp += std::string(kTemporaryFileSuffix);
    return temp;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<name>.<process>-<count>.kestrava-tmp", as TemporaryBeside makes them.
bool IsOurTemporary(std::string_view name) {
    if (!EndsWith(name, kTemporaryFileSuffix)) return false;
    name.remove_suffix(kTemporaryFileSuffix.size());
    // Searched from the end, as the name may hold dots itself: "save.json.4321-0" splits into
    // "save.json" and "4321-0".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view stamp = name.substr(dot + 1);
    const std::size_t dash = stamp.find('-');
    // The strict form matters because matching files get deleted: one that merely ends in the
    // suffix is left alone.
    return dash != std::string_view::npos && AllDigits(stamp.substr(0, dash)) && AllDigits(stamp.substr(dash + 1));
}

std::atomic<KeepAsideMeans>& KeepAsideMeansState() {
    static std::atomic<KeepAsideMeans> means{KeepAsideMeans::Any};
    return means;
}

// Links the file under the new name; false with errno set when it cannot. EEXIST means the name is taken.
bool Link(const fs::path& from, const fs::path& to) {
    if (KeepAsideMeansState() != KeepAsideMeans::Any) {
        errno = EPERM;  // what a file system without hard links answers
        return false;
    }
    return ::link(from.c_str(), to.c_str()) == 0;
}

// Renames without replacing an existing file where the system can; else after checking the name is free.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (KeepAsideMeansState() == KeepAsideMeans::Nothing) {
        errno = EACCES;
        return false;
    }
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two mean that the flag or the call is not supported here, so the check below takes
    // over. Other errors, EEXIST among them, go to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    struct stat info {};
    // lstat does not follow links, so a symbolic link to nowhere still counts as a taken name.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Reads a regular file whole with POSIX calls: a stream would throw on a folder (reading fails with EISDIR).
template <class Out>
std::optional<Out> ReadWhole(const fs::path& file) {
    // Checked before opening, since opening a named pipe for reading would wait for a writer.
    if (IsNotAFile(file, "the file")) return std::nullopt;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer and is not logged.
        if (errno != ENOENT) Log::Error("cannot read " + file.string() + ": " + ErrnoText());
        return std::nullopt;
    }
    Out out;
    std::string error;
    // Growing the result can throw when memory runs out; catching it here lets the descriptor be
    // closed and the failure reported like a read error.
    try {
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = ErrnoText();
                break;
            }
            if (n == 0) break;
            out.insert(out.end(), buffer, buffer + n);
        }
    } catch (const std::exception& e) { error = e.what(); }
    ::close(fd);
    // A failure midway gives nothing rather than the part already read, while an empty file gives
    // an empty value.
    if (!error.empty()) {
        Log::Error("cannot read " + file.string() + ": " + error);
        return std::nullopt;
    }
    return out;
}

}  // namespace

bool IsNotAFile(const fs::path& file, std::string_view what) {
    struct stat info {};
    // When stat fails the answer is false, so a missing file is left for the caller's own open to
    // deal with. stat follows links, so a link to a regular file passes.
    if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
    Log::Error(std::string(what) + " " + file.string() + " is not a file; it reads as missing");
    return true;
}

std::optional<Bytes> ReadFileBytes(const fs::path& file) { return ReadWhole<Bytes>(file); }

std::optional<std::string> ReadFileString(const fs::path& file) { return ReadWhole<std::string>(file); }

bool WriteFileAtomically(const fs::path& file, std::string_view content) {
    const fs::path temp = TemporaryBeside(file);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::Error("cannot write " + file.string() + ": " + ErrnoText());
        return false;
    }
    // Flushed before the rename; otherwise a power loss could leave the final name on empty or
    // partial content.
    bool ok = WriteAll(fd, content.data(), content.size()) && ::fsync(fd) == 0;
    std::string error = ok ? std::string() : ErrnoText();
    // close can report a write error that was delayed until now. An earlier error is kept, as it
    // is the first cause.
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
    return WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

bool AppendToFile(const fs::path& file, std::string_view content) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        Log::Error("cannot append to " + file.string() + ": " + ErrnoText());
        return false;
    }
    // Nothing is flushed to disk here, and a failure midway can leave the first part of the
    // content in the file.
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
    // Removing a file that does not exist sets no error, so it counts as success.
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
    // With the error code passed in, a folder that is missing or unreadable ends the loop instead
    // of throwing, and the names found so far are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        Log::Error("cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    return true;
}

// Goes by the name alone and does not ask whether the process in it still runs, so call it when no
// write in this folder is under way.
std::size_t RemoveLeftoverTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    // Collected first and deleted afterwards, because it is unspecified whether a running
    // directory walk notices removed entries.
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsOurTemporary(it->path().filename().string())) found.push_back(it->path());
    for (const auto& path : found) {
        std::error_code rm;
        if (fs::remove(path, rm)) ++removed;
    }
    if (removed > 0)
        Log::Info("removed " + std::to_string(removed) + " unfinished temporary file(s) in " + folder.string());
    return removed;
}

void SetKeepAsideMeansForTests(KeepAsideMeans means) { KeepAsideMeansState() = means; }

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
        // Files set aside within the same second share a stamp, so the second one gets "-2", the
        // next "-3".
        if (attempt > 1) target += "-" + std::to_string(attempt);
        std::error_code ec;
        if (fs::exists(target, ec)) continue;
        // link + unlink never replaces an existing file, unlike a plain rename.
        bool kept = Link(file, target);
        if (kept) {
            ::unlink(file.c_str());
        } else if (errno != EEXIST) {
            kept = RenameNoReplace(file, target);  // a file system without hard links
        }
        if (kept) {
            Log::Warning("kept the unreadable file " + file.string() + " as " + target.filename().string());
            return target;
        }
        // errno still belongs to the failed link or rename. A taken name moves on to the next
        // number; another error would only repeat, so the loop ends.
        if (errno == EEXIST) continue;
        break;
    }
    Log::Error("cannot keep the unreadable file " + file.string() + " aside: " + ErrnoText());
    return std::nullopt;
}

std::string_view StripUtf8Bom(std::string_view text) {
    // Removes one mark at most. The result is a view into the caller's text, which must outlive
    // it.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace engine
