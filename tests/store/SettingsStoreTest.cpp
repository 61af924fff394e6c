/*
 * Tests the settings store that SettingsStore::standard() opens, each test inside a fresh
 * TempHome. Values must survive unchanged, both in this process and when the store_probe program
 * reads them in a second process. Empty, removed and missing keys must read as absent, and every
 * read must go back to the file. A write must replace the file by a new one with private modes and
 * leave no temporary file behind. A corrupt file must raise a "store-format" error naming its path
 * until reset(). A value or key that could not be read back must be refused before anything is
 * written.
 */
#include "platform/foundation/Error.h"
#include "platform/store/SettingsStore.h"
#include "tests/store/ChildProcess.h"
#include "tests/support/TempHome.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

using vantrel::foundation::Error;
using vantrel::store::SettingsStore;
using vantrel::testing::ChildProcess;
using vantrel::testing::TempHome;
using vantrel::testing::TextFile;

namespace {

// Uses a non-fatal check, so a failed stat reports the path and returns the zero-filled struct;
// the mode and inode comparisons that follow then fail instead of reading garbage.
struct stat statOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

} // namespace

// Every value must come back byte for byte in a later run, however the key
// file format would otherwise read it (blanks, escapes, comment and '=' signs).
TEST(SettingsStoreTest, AwkwardValuesSurviveANewProcess) {
    // Created before the store so that standard() resolves its file under this test's own config
    // folder.
    TempHome home;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "https://portal.example.org"},
        {"leading-blanks", "  two spaces"},
        {"trailing-blanks", "two spaces  "},
        {"tab-and-space", "\t x \t"},
        {"line-breaks", "one\ntwo\r\nthree\n"},
        {"signs", "a=b # not a comment ; nor this"},
        {"starts-like-comment", "# looks like a comment"},
        {"starts-like-group", "[settings]"},
        {"backslashes", "C:\\path\\s\\n\\"},
        {"non-ascii", "Grüße, Ζήτω, 日本 ✓"},
    };
    SettingsStore store = SettingsStore::standard();
    // The expected place is the config home, then "vantrel", then "settings.ini", which is why
    // every later path comes from store.file().
    EXPECT_EQ(store.file(), home.configHome() / "vantrel" / "settings.ini");
    // All keys are written before any is read back, so each later set must keep the values written
    // before it.
    for (const auto& [key, value] : cases) {
        store.set(key, value);
    }
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(store.get(key), value) << key;
        // The probe prints the stored value with no newline added and exits 0, so the whole stdout
        // must equal the value.
        auto child = ChildProcess::run({ChildProcess::probe(), "settings-get", key});
        EXPECT_EQ(child.exitCode, 0) << key << ": " << child.err;
        EXPECT_EQ(child.out, value) << key;
    }
}

TEST(SettingsStoreTest, EmptyRemovedAndMissingKeysReadAbsent) {
    TempHome home;
    SettingsStore store = SettingsStore::standard();
    // No file exists yet; a read must return nullopt and, as the next check shows, must not create
    // the file.
    EXPECT_EQ(store.get("server"), std::nullopt);  // no file yet
    EXPECT_FALSE(std::filesystem::exists(store.file()));

    // Written by hand, so an empty value already on disk is also checked, not just one that set()
    // wrote.
    TextFile::write(store.file(), "[settings]\nwritten-empty=\nlogin=alice\n");
    EXPECT_EQ(store.get("written-empty"), std::nullopt);
    store.set("set-empty", "");
    // Setting the empty string reads back as absent, the same as never setting the key.
    EXPECT_EQ(store.get("set-empty"), std::nullopt);
    EXPECT_EQ(store.get("login"), "alice");

    store.remove("login");
    EXPECT_EQ(store.get("login"), std::nullopt);
    auto child = ChildProcess::run({ChildProcess::probe(), "settings-get", "login"});
    // Exit code 3 is what the probe's print() returns for nullopt, so the removal is also seen by
    // a later process.
    EXPECT_EQ(child.exitCode, 3) << child.out << child.err;
}

// Reads go to the file every time: a change made by someone else is seen.
TEST(SettingsStoreTest, ReadsTheFileAfresh) {
    TempHome home;
    SettingsStore store = SettingsStore::standard();
    store.set("login", "alice");
    // The file is overwritten behind the store's back; getting "bob" shows that get() keeps no
    // copy of its own.
    TextFile::write(store.file(), "[settings]\nlogin=bob\n");
    EXPECT_EQ(store.get("login"), "bob");
}

TEST(SettingsStoreTest, WritesReplaceTheFileAtomicallyWithPrivateModes) {
    TempHome home;
    SettingsStore store = SettingsStore::standard();
    store.set("login", "alice");
    auto folder = store.file().parent_path();
    // The first write creates the folder with 0700 and the file with 0600, whatever the process
    // umask would give.
    EXPECT_EQ(statOf(folder).st_mode & 0777, 0700u);
    EXPECT_EQ(statOf(store.file()).st_mode & 0777, 0600u);

    // A file someone left readable by all, and a reader holding it open.
    chmod(store.file().c_str(), 0644);
    // The stream opened here keeps the old file open, so it can show what a reader saw once the
    // store replaced the file.
    std::ifstream reader(store.file());
    ino_t before = statOf(store.file()).st_ino;

    // The store must restore 0600 on the file it writes, even though the old file was left at
    // 0644.
    store.set("server", "portal.example.org");
    struct stat after = statOf(store.file());
    // A new inode shows that a new file was put in the old one's place; truncating and rewriting
    // would keep the same inode.
    EXPECT_NE(after.st_ino, before) << "the file was rewritten in place, not replaced";
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    // Reads through the descriptor opened before the write, so it still sees the old contents:
    // "alice" is there and the new server value is not.
    std::string held((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(held.find("portal.example.org"), std::string::npos);  // the old file, untouched
    EXPECT_NE(held.find("alice"), std::string::npos);

    // Only "settings.ini" may remain in the folder, so no temporary file from the replacement may
    // be left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"settings.ini"}) << "a temporary file was left behind";
    EXPECT_EQ(store.get("login"), "alice");
}

// Each corrupt text gets its own TempHome and store, so the two cases cannot see each other's
// files.
TEST(SettingsStoreTest, UnreadableFileRaisesAnErrorNamingItUntilReset) {
    // One file that is no key file, one with a byte that is not UTF-8.
    for (const std::string corrupt : {"[settings\nlogin=alice\n", "[settings]\nlogin=al\xe9\nserver=a\n"}) {
        SCOPED_TRACE(corrupt);
        TempHome home;
        SettingsStore store = SettingsStore::standard();
        TextFile::write(store.file(), corrupt);

        // All three of get, set and remove must raise, so set and remove have to read and check
        // the existing file before they write.
        for (auto access : std::vector<std::function<void()>>{[&] { (void)store.get("login"); },
                                                               [&] { store.set("login", "bob"); },
                                                               [&] { store.remove("login"); }}) {
            try {
                access();
                ADD_FAILURE() << "a corrupt settings file was accepted";
            } catch (const Error& error) {
                // The category is "store-format", the message must contain the file's path, and
                // the error must carry a stack trace.
                EXPECT_EQ(error.category(), "store-format");
                EXPECT_NE(std::string(error.what()).find(store.file().string()), std::string::npos) << error.what();
                EXPECT_TRUE(error.stackTrace().has_value());
            }
        }
        // Compares bytes, so even a failed set or remove must not have rewritten or cleaned up the
        // corrupt text.
        EXPECT_EQ(TextFile::read(store.file()), corrupt) << "a failed write must leave the file as it was";

        // reset() leaves an empty file with mode 0600, and the store can then be used again.
        store.reset();
        EXPECT_EQ(TextFile::read(store.file()), "");
        EXPECT_EQ(statOf(store.file()).st_mode & 0777, 0600u);
        store.set("login", "bob");
        EXPECT_EQ(store.get("login"), "bob");
    }
}

TEST(SettingsStoreTest, RefusesWhatItCouldNotReadBack) {
    TempHome home;
    SettingsStore store = SettingsStore::standard();
    // Each refused set must throw foundation::Error.
    EXPECT_THROW(store.set("login", std::string("\xff\xfe", 2)), Error);
    EXPECT_THROW(store.set("nul", std::string("a\0b", 3)), Error);
    EXPECT_THROW(store.set("bad=key", "value"), Error);
    // No file exists afterwards, so each value and key is checked before the store creates its
    // folder or file.
    EXPECT_FALSE(std::filesystem::exists(store.file()));
}
