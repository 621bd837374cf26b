// The file system on POSIX systems. The new file of -o is made by mkstemp, which creates
// exclusively and so never opens a file or link someone planted, and is renamed over the target.
// SIGKILL cannot be caught: it leaves the new file beside the target, under its unique name.
#include "file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>

namespace {

// Signals that end the program by default and can be caught.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];

// Bytes of the target's name kept in the new file's name: enough to tell whose it is, short
// enough that a target whose name is as long as the system allows still has room beside it.
constexpr std::size_t KeptNameLength = 48;

// The new file a signal handler removes: a handler sees only what is global.
const char* volatile removeOnSignal = nullptr;

void removeAndEnd(int signal) {
    if (const char* name = removeOnSignal)
        unlink(name);
    // SA_RESETHAND has restored the default action: the signal, blocked while this runs, ends
    // the program as it would have once this returns.
    raise(signal);
}

} // namespace

struct Replacement {
    std::string target;    // the file replaced, every symbolic link followed
    std::string temporary; // the new file's name beside it
    std::FILE* file;
    struct sigaction previous[EndingSignalCount];
    bool caught[EndingSignalCount]; // false for a signal left ignored, as nohup leaves SIGHUP
};

namespace {

// Holds back the ending signals while the new file and the handler's name of it are out of step.
sigset_t holdEndingSignals() {
    sigset_t ending;
    sigset_t before;
    sigemptyset(&ending);
    for (int signal : EndingSignals)
        sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before);
    return before;
}

void releaseSignals(const sigset_t& before) {
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void removeOnEndingSignals(Replacement& replacement) {
    removeOnSignal = replacement.temporary.c_str();
    struct sigaction handler {};
    handler.sa_handler = removeAndEnd;
    handler.sa_flags = SA_RESETHAND;
    sigemptyset(&handler.sa_mask);
    for (int signal : EndingSignals)
        sigaddset(&handler.sa_mask, signal);
    for (int i = 0; i < EndingSignalCount; ++i) {
        replacement.caught[i] =
            sigaction(EndingSignals[i], nullptr, &replacement.previous[i]) == 0 &&
            replacement.previous[i].sa_handler != SIG_IGN &&
            sigaction(EndingSignals[i], &handler, nullptr) == 0;
    }
}

void keepOnEndingSignals(Replacement& replacement) {
    for (int i = 0; i < EndingSignalCount; ++i)
        if (replacement.caught[i])
            sigaction(EndingSignals[i], &replacement.previous[i], nullptr);
    removeOnSignal = nullptr;
}

// Follows symbolic links from `path` as open() would, to the file to be replaced (or created);
// false, errno set, when the links loop or cannot be read.
bool followLinks(std::string& path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        std::string link(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 256,
                         '\0');
        ssize_t length = 0;
        while ((length = readlink(path.c_str(), &link[0], link.size())) >= 0 &&
               static_cast<std::size_t>(length) == link.size())
            link.resize(link.size() * 2);
        if (length <= 0) {
            errno = length == 0 ? ENOENT : errno;
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        const std::size_t slash = path.rfind('/');
        path =
            link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

// mkstemp's template for the new file: ".NAME.XXXXXX" in the target's folder, NAME the start of
// the target's name, cut between characters.
bool nameTemporary(Replacement& replacement) {
    const std::string& target = replacement.target;
    const std::size_t slash = target.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    if (nameAt == target.size()) {
        errno = EISDIR;
        return false;
    }
    std::size_t kept = std::min(target.size() - nameAt, KeptNameLength);
    while (kept > 0 && nameAt + kept < target.size() &&
           (static_cast<unsigned char>(target[nameAt + kept]) & 0xC0) == 0x80)
        --kept;
    replacement.temporary =
        target.substr(0, nameAt) + "." + target.substr(nameAt, kept) + ".XXXXXX";
    return true;
}

// The target's permissions, and its owner where this user may give it (root replacing a user's
// file); where the group cannot be kept, the new group gets no more than everyone else had. A new
// target gets what a plain create gives under the umask. mkstemp's 0600 stays when the file
// system takes none of this (false): the file is then more private, never less.
bool takePermissions(int descriptor, const std::string& target) {
    struct stat existing;
    if (stat(target.c_str(), &existing) != 0) {
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(descriptor, 0666 & ~mask) == 0;
    }
    mode_t mode = existing.st_mode & 0777;
    struct stat made;
    if (fstat(descriptor, &made) == 0 &&
        (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        fchown(descriptor, existing.st_uid, existing.st_gid) != 0 &&
        fchown(descriptor, made.st_uid, existing.st_gid) != 0)
        mode = (mode & ~static_cast<mode_t>(070)) | (mode & 070 & ((mode & 07) << 3));
    return fchmod(descriptor, mode) == 0;
}

} // namespace

bool fileChangeTime(std::FILE* file, std::int64_t& seconds) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0)
        return false;
    seconds = static_cast<std::int64_t>(status.st_mtime);
    return true;
}

bool isPlainFileOrAbsent(const char* path) {
    struct stat status;
    return stat(path, &status) != 0 || S_ISREG(status.st_mode);
}

Replacement* startReplacement(const char* target) {
    Replacement* replacement = new (std::nothrow) Replacement{};
    if (replacement == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    replacement->target = target;
    if (!followLinks(replacement->target) || !nameTemporary(*replacement)) {
        const int error = errno;
        delete replacement;
        errno = error;
        return nullptr;
    }
    const sigset_t before = holdEndingSignals();
    const int descriptor = mkstemp(&replacement->temporary[0]);
    if (descriptor >= 0)
        removeOnEndingSignals(*replacement);
    releaseSignals(before);
    if (descriptor < 0) {
        const int error = errno;
        delete replacement;
        errno = error;
        return nullptr;
    }
    takePermissions(descriptor, replacement->target); // else mkstemp's 0600
    replacement->file = fdopen(descriptor, "w");
    if (replacement->file == nullptr) {
        const int error = errno;
        close(descriptor);
        abandonReplacement(replacement);
        errno = error;
        return nullptr;
    }
    return replacement;
}

std::FILE* replacementStream(Replacement& replacement) {
    return replacement.file;
}

bool finishReplacement(Replacement* replacement) {
    // On disk before the rename, so that a crash leaves the old file or the new, never an empty
    // one; a file system that cannot sync (EINVAL) keeps its own promises.
    bool whole = std::fflush(replacement->file) == 0 &&
                 (fsync(fileno(replacement->file)) == 0 || errno == EINVAL);
    int error = errno;
    if (std::fclose(replacement->file) != 0 && whole) {
        whole = false;
        error = errno;
    }
    replacement->file = nullptr;
    if (!whole) {
        abandonReplacement(replacement);
        errno = error;
        return false;
    }
    const sigset_t before = holdEndingSignals();
    if (std::rename(replacement->temporary.c_str(), replacement->target.c_str()) != 0) {
        error = errno;
        whole = false;
        unlink(replacement->temporary.c_str());
    }
    keepOnEndingSignals(*replacement);
    releaseSignals(before);
    delete replacement;
    errno = error;
    return whole;
}

void abandonReplacement(Replacement* replacement) {
    if (replacement->file != nullptr)
        std::fclose(replacement->file);
    const sigset_t before = holdEndingSignals();
    unlink(replacement->temporary.c_str());
    keepOnEndingSignals(*replacement);
    releaseSignals(before);
    delete replacement;
}
