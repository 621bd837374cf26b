// Documents are named by URIs; findings name files by path.
#pragma once

#include <string>

// The path a file: URI names ("file:///srv/a%20b.def" is "/srv/a b.def"; "file:///C:/x.def" is
// "C:/x.def"); other URIs are returned as they are, which names the file well enough in messages.
std::string pathOfUri(const std::string& uri);

// The file: URI of `path`, made absolute against the working folder: "/srv/a b.def" is
// "file:///srv/a%20b.def", "C:\\x.def" is "file:///C:/x.def".
std::string uriOfPath(const std::string& path);
