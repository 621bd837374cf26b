// Helpers for the black-box tests that are the same on every platform: the banner mask and files.
#include "travix_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Paths are UTF-8 (bytes on POSIX systems): on Windows only a wide path reaches every name.
std::filesystem::path pathOf(const std::string& name) {
    // u8path takes the bytes as UTF-8; on POSIX systems the path keeps those bytes, and on Windows
    // they become the wide name that every file call below passes on.
    return std::filesystem::u8path(name);
}

} // namespace

const char* travixBinary() {
    // An installed or packaged travix can be put through the same cases.
    const char* chosen = std::getenv("TRAVIX_BINARY");
    // An unset or empty TRAVIX_BINARY falls back to the binary path the tests were built with.
    return chosen != nullptr && *chosen != '\0' ? chosen : TRAVIX_BINARY;
}

TravixRun runTravix(const std::vector<std::string>& arguments, const std::string& workDirectory) {
    const ProgramRun program = runProgram(travixBinary(), arguments, workDirectory);
    // travix writes nothing there itself; a sanitizer's report is passed on to the test's log.
    std::fputs(program.err.c_str(), stderr);
    // Only standard output reaches the result, with its banner masked; the exit status passes
    // through unchanged, -1 included.
    return TravixRun{maskBanner(program.out), program.exitStatus};
}

std::string maskBanner(const std::string& console) {
    // The prefix is 19 bytes and the mask 20, the length of a date and time such as "May 21 2012
    // 11:10:30" that follows the prefix.
    static const char prefix[] = "\r\nTRAVIX Ver 2.10  ";
    static const char mask[] = "MMM DD YYYY HH:MM:SS";
    std::string masked = console;
    // Masking needs the prefix at the start and at least 39 bytes in all; any other text is
    // returned as it came. Replacing 20 bytes with 20 keeps every later offset where it was.
    if (masked.compare(0, sizeof prefix - 1, prefix) == 0 &&
        masked.size() >= sizeof prefix - 1 + sizeof mask - 1)
        masked.replace(sizeof prefix - 1, sizeof mask - 1, mask);
    return masked;
}

std::string asMibOnDisk(const std::string& mibText) {
    std::string bytes;
    // Each "\n" becomes MibLineEnd; every other byte, a "\r" already present included, is copied
    // as it is.
    for (char c : mibText) {
        if (c == '\n')
            bytes += MibLineEnd;
        else
            bytes += c;
    }
    return bytes;
}

bool underValgrind() {
    // Its tools are preloaded into the process they watch.
    const char* preloaded = std::getenv("LD_PRELOAD");
    // An unset LD_PRELOAD means no valgrind.
    return preloaded != nullptr && std::strstr(preloaded, "vgpreload") != nullptr;
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // existing.
    return std::filesystem::symlink_status(pathOf(path), ignored).type() !=
           std::filesystem::file_type::not_found;
}

std::vector<std::string> folderEntries(const std::string& folder, bool withHidden) {
    std::vector<std::string> names;
    std::error_code failed;
    // With the error_code form, a folder that cannot be opened yields an end iterator and so an
    // empty list.
    for (const auto& entry : std::filesystem::directory_iterator(pathOf(folder), failed)) {
        const std::string name = entry.path().filename().u8string();
        if (withHidden || name[0] != '.')
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readStreamBytes(std::FILE* stream) {
    std::string bytes;
    // Rewinding first reads the whole stream wherever writing left the position; reading stops
    // when fread returns 0, at the end or on an error.
    std::rewind(stream);
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes.append(chunk, got);
    return bytes;
}

std::string readFileBytes(const std::string& path) {
    // A file that does not open gives an empty string.
    std::ifstream file(pathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(pathOf(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool makeDirectory(const std::string& path) {
    std::error_code failed;
    // False both on failure and when the directory already exists.
    return std::filesystem::create_directory(pathOf(path), failed);
}

bool makeHardLink(const std::string& target, const std::string& link) {
    std::error_code failed;
    std::filesystem::create_hard_link(pathOf(target), pathOf(link), failed);
    return !failed;
}

bool makeSymlink(const std::string& target, const std::string& link) {
    std::error_code failed;
    std::filesystem::create_symlink(pathOf(target), pathOf(link), failed);
    return !failed;
}

bool setPermissions(const std::string& path, unsigned mode) {
    std::error_code failed;
    // Only the low twelve bits are kept, and replace sets exactly those.
    std::filesystem::permissions(pathOf(path), static_cast<std::filesystem::perms>(mode & 07777),
                                 std::filesystem::perm_options::replace, failed);
    return !failed;
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    // Errors are dropped, so a missing path is not a failure.
    std::filesystem::remove_all(pathOf(path), ignored);
}
