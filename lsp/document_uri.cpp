/*
 * Converts between file: URIs and paths. pathOfUri strips the scheme, decodes percent escapes and
 * drops the slash before a drive letter. uriOfPath makes the path absolute, gives it a leading
 * slash and escapes each byte outside a short unreserved set, so the two functions undo each
 * other.
 */
#include "document_uri.h"

#include <filesystem>
#include <system_error>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string pathOfUri(const std::string& uri) {
    constexpr char Scheme[] = "file://";
    if (uri.compare(0, sizeof Scheme - 1, Scheme) != 0)
        return uri;
    std::string path;
    for (std::size_t at = sizeof Scheme - 1; at < uri.size(); ++at) {
        // Both following bytes must be in the string and be hex digits: "%41" becomes 'A', while
        // "%4" at the end or "%zz" is copied byte by byte.
        if (uri[at] == '%' && at + 2 < uri.size() && hexValue(uri[at + 1]) >= 0 &&
            hexValue(uri[at + 2]) >= 0) {
            path += static_cast<char>(hexValue(uri[at + 1]) * 16 + hexValue(uri[at + 2]));
            at += 2;
        } else {
            path += uri[at];
        }
    }
    // A Windows path is written after the authority's slash: "/C:/x.def".
    if (path.size() >= 3 && path[0] == '/' && isDriveLetter(path[1]) && path[2] == ':')
        path.erase(0, 1);
    return path;
}

std::string uriOfPath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::u8path(path), failed);
    std::string name = failed ? path : absolute.generic_u8string();
    if (!name.empty() && name[0] != '/')
        name.insert(0, 1, '/');
    std::string uri = "file://";
    constexpr char Hex[] = "0123456789ABCDEF";
    for (unsigned char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == ':';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            // Each other byte, UTF-8 included, becomes two upper-case hex digits: a space (0x20)
            // is "%20".
            uri += Hex[c >> 4];
            uri += Hex[c & 15];
        }
    }
    return uri;
}
