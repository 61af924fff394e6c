/*
 * Checks where NSFileManager puts the user's Library folder under the XDG data home, that the
 * lookup creates that folder owner-only, and how removeItemAtPath handles files, whole trees,
 * missing items and symbolic links. Each test makes a TempHome and builds its expected paths from
 * that home's dataHome and root. libraryFolder asks the manager for the folder and checks that
 * exactly one file URL comes back.
 */
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSFileManager.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace vantrel::foundation;
namespace fs = std::filesystem;

namespace {

fs::path libraryFolder() {
    auto urls = NSFileManager::defaultManager().URLsForDirectory(NSSearchPathDirectory::LibraryDirectory,
                                                                 NSSearchPathDomainMask::UserDomainMask);
    EXPECT_EQ(urls.size(), 1u);
    EXPECT_TRUE(urls.at(0)->isFileURL());
    return urls.at(0)->path();
}

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "data";
}

} // namespace

TEST(NSFileManagerTest, LibraryFolderFollowsXdgDataHomeAndIsCreated) {
    vantrel::testing::TempHome home;
    fs::path library = libraryFolder();
    EXPECT_EQ(library, home.dataHome() / "vantrel" / "Library");
    // The folder exists right after the lookup, so the lookup itself creates it.
    EXPECT_TRUE(fs::is_directory(library));

    // A second home moves the folder, so the answer is worked out again on every lookup and not
    // remembered from the first.
    vantrel::testing::TempHome other;
    EXPECT_EQ(libraryFolder(), other.dataHome() / "vantrel" / "Library");

    // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    // The fallback is the home's .local/share, and the home lies at root()/home.
    EXPECT_EQ(libraryFolder(), other.root() / "home" / ".local" / "share" / "vantrel" / "Library");
}

// The folders are the user's alone even in a process that left its mask open
// (the app narrows it at start, a tool or a test may not).
TEST(NSFileManagerTest, LibraryFolderAndItsParentAreTheUsersAloneWhateverTheMask) {
    vantrel::testing::TempHome home;
    // Mask 022 would give new folders group and other read and execute bits; the loop expects
    // exactly owner_all, 0700, on both Library and its vantrel parent. The mask is put back at
    // once so later tests keep theirs.
    const mode_t previous = umask(022);
    const fs::path library = libraryFolder();
    umask(previous);
    for (const fs::path& folder : {library.parent_path(), library}) {
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::mask, fs::perms::owner_all) << folder;
    }
}

TEST(NSFileManagerTest, RemovesFilesAndTreesAndReportsMissingItems) {
    vantrel::testing::TempHome home;
    auto& manager = NSFileManager::defaultManager();
    fs::path library = libraryFolder();

    touch(library / "file.txt");
    touch(library / "tree" / "inner" / "deep.txt");
    touch(library / "keep.txt");

    std::optional<NSError> error;
    // A successful removal leaves the error out-parameter empty.
    EXPECT_TRUE(manager.removeItemAtPath((library / "file.txt").string(), &error));
    EXPECT_FALSE(error);
    // Removes a non-empty folder with its nested folder and file, without the error out-parameter.
    EXPECT_TRUE(manager.removeItemAtPath((library / "tree").string()));
    EXPECT_FALSE(fs::exists(library / "file.txt"));
    EXPECT_FALSE(fs::exists(library / "tree"));
    EXPECT_TRUE(fs::exists(library / "keep.txt"));

    // The tree is already gone, so the second removal fails with POSIX ENOENT, and the description
    // names the path.
    EXPECT_FALSE(manager.removeItemAtPath((library / "tree").string(), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), NSPOSIXErrorDomain);
    EXPECT_EQ(error->code(), ENOENT);
    EXPECT_NE(error->localizedDescription().find("tree"), std::string::npos);
    EXPECT_FALSE(manager.removeItemAtPath(""));
}

TEST(NSFileManagerTest, RemovesALinkNotItsTarget) {
    vantrel::testing::TempHome home;
    fs::path library = libraryFolder();
    touch(home.root() / "target" / "precious.txt");
    fs::create_directory_symlink(home.root() / "target", library / "link");

    EXPECT_TRUE(NSFileManager::defaultManager().removeItemAtPath((library / "link").string()));
    // symlink_status looks at the link itself and does not follow it, so this proves the link is
    // gone while the folder it pointed to, checked below, stays.
    EXPECT_FALSE(fs::exists(fs::symlink_status(library / "link")));
    EXPECT_TRUE(fs::exists(home.root() / "target" / "precious.txt"));
}
