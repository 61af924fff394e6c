#include "tests/webkit/PageServer.h"
#include "tests/webkit/WebViewFixture.h"

#include "platform/foundation/RunLoop.h"

#include <gmock/gmock.h>

#include <glib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vantrel::webkit::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* Marker = "attachment-body-5c1e";

// Whether any file under the folder holds the marker.
bool holdsMarker(const std::filesystem::path& folder) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        std::ifstream file(it->path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (content.find(Marker) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class DownloadTest : public WebViewFixture {
protected:
    bool logged(const std::string& text) const {
        for (const std::string& line : log_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    PageServer server_{[](httplib::Server& routes) {
        routes.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<a id='save' download='report.txt' href='/attachment?key=secret'>save</a>"
                                 "<iframe src='/attachment?key=secret'></iframe><p id='p'>page</p>",
                                 "text/html");
        });
        routes.Get("/attachment", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Disposition", "attachment; filename=\"report.txt\"");
            response.set_content(std::string(Marker) + "\n", "text/plain");
        });
        routes.Get("/binary", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(Marker), "application/x-vantrel-unknown");
        });
    }};
};

TEST_F(DownloadTest, AResponseThatWouldBeDownloadedIsRefusedAndNothingIsWritten) {
    for (const std::string path : {"/attachment?key=secret", "/binary"}) {
        SCOPED_TRACE(path);
        delegate_->events.clear();
        log_.clear();
        load(server_.url(path));
        ASSERT_TRUE(awaitEvents(2));
        EXPECT_THAT(delegate_->events, ElementsAre("start", "failProvisional 102"));
        EXPECT_EQ(delegate_->errors.back()->domain(), WebKitErrorDomain);
        EXPECT_TRUE(logged("refused the download of " + server_.url(path.substr(0, path.find('?')))));
        // The query may carry a token: no line shows it.
        EXPECT_FALSE(logged("secret"));
    }
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_FALSE(holdsMarker(g_get_home_dir()));
    EXPECT_FALSE(holdsMarker(g_get_user_data_dir()));
}

TEST_F(DownloadTest, ADownloadThePageStartsItselfIsRefusedAndThePageStays) {
    load(server_.url("/page"));
    ASSERT_TRUE(awaitEvents(2));
    evaluate("document.getElementById('save').click()");
    ASSERT_TRUE(foundation::RunLoop::runUntil([&] { return logged("download of " + server_.url("/attachment")); },
                                              std::chrono::seconds(8)));
    foundation::RunLoop::runUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(text("document.getElementById('p').textContent"), "page");
    EXPECT_FALSE(logged("secret"));
    EXPECT_FALSE(holdsMarker(g_get_home_dir()));
    EXPECT_FALSE(holdsMarker(g_get_user_data_dir()));
}

} // namespace
} // namespace vantrel::webkit::test
