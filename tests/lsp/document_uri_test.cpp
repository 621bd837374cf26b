// Documents are named by URIs, findings' files by paths: the two directions.
#include "lsp/document_uri.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentUri, PathsAndUrisBothWays) {
    const struct {
        const char* uri;
        const char* path;
    } cases[] = {
        {"file:///srv/defs/router.def", "/srv/defs/router.def"},
        {"file:///srv/a%20b/%C3%A9.def", "/srv/a b/\xc3\xa9.def"},
        {"file:///srv/100%25.def", "/srv/100%.def"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathOfUri(c.uri), c.path) << c.uri;
        // Where a rooted path has no drive, Windows puts the working one before it.
        const std::string uri = uriOfPath(c.path);
        const std::string tail = std::string(c.uri).substr(std::string("file://").size());
        EXPECT_EQ(uri.compare(uri.size() - tail.size(), tail.size(), tail), 0) << uri;
        EXPECT_EQ(uri.compare(0, 8, "file:///"), 0) << uri;
    }
    // A drive letter after the authority's slash is a Windows path; other schemes stay as they are.
    EXPECT_EQ(pathOfUri("file:///C:/defs/x.def"), "C:/defs/x.def");
    EXPECT_EQ(pathOfUri("file:///c%3A/defs/x.def"), "c:/defs/x.def");
    EXPECT_EQ(pathOfUri("untitled:Untitled-1"), "untitled:Untitled-1");
    EXPECT_EQ(pathOfUri("file:///bad%zz"), "/bad%zz");
}

} // namespace
