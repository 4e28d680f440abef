// The shipped templates reach the user's Templates folder without ever replacing one the
// user has (edited, emptied, or a link).

#include "shell/core/TemplateCopy.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testing_support::ReadBytes;

namespace {

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class TemplateCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "template-copy-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        shipped_ = root_ / "shipped";
        user_ = root_ / "Documents/Orvanel/Templates";
        fs::create_directories(shipped_);
        for (const char* name : {"RepKelvara.fr3", "RepRoute.fr3", "RepTessalyAdv.fr3"})
            WriteFile(shipped_ / name, std::string("shipped ") + name);
        WriteFile(shipped_ / "README.md", "not a template");
        fs::create_directories(shipped_ / "Sub.fr3"); // a folder, not a template
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_, shipped_, user_;
};

TEST_F(TemplateCopy, MissingTemplatesAreCopiedIntoANewFolder)
{
    auto copied = shell::CopyMissingTemplates(shipped_.string(), user_.string() + "/");
    EXPECT_EQ(copied, (std::vector<std::string>{"RepKelvara.fr3", "RepRoute.fr3", "RepTessalyAdv.fr3"}));
    EXPECT_EQ(ReadBytes((user_ / "RepRoute.fr3").string()), "shipped RepRoute.fr3");
    EXPECT_FALSE(fs::exists(user_ / "README.md"));
    EXPECT_FALSE(fs::exists(user_ / "Sub.fr3"));
    // Nothing half-written or temporary is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(user_), fs::directory_iterator()), 3);
    // A second start copies nothing.
    EXPECT_TRUE(shell::CopyMissingTemplates(shipped_.string(), user_.string()).empty());
}

TEST_F(TemplateCopy, WhatTheUserHasIsNeverReplaced)
{
    fs::create_directories(user_);
    WriteFile(user_ / "RepKelvara.fr3", "edited by the surveyor");
    WriteFile(user_ / "RepRoute.fr3", "");
    fs::create_symlink(root_ / "nowhere.fr3", user_ / "RepTessalyAdv.fr3"); // a broken link
    EXPECT_TRUE(shell::CopyMissingTemplates(shipped_.string(), user_.string()).empty());
    EXPECT_EQ(ReadBytes((user_ / "RepKelvara.fr3").string()), "edited by the surveyor");
    EXPECT_EQ(ReadBytes((user_ / "RepRoute.fr3").string()), "");
    EXPECT_TRUE(fs::is_symlink(user_ / "RepTessalyAdv.fr3"));
    EXPECT_FALSE(fs::exists(root_ / "nowhere.fr3"));

    // Deleting one brings the shipped one back at the next start.
    fs::remove(user_ / "RepKelvara.fr3");
    EXPECT_EQ(shell::CopyMissingTemplates(shipped_.string(), user_.string()),
              std::vector<std::string>{"RepKelvara.fr3"});
    EXPECT_EQ(ReadBytes((user_ / "RepKelvara.fr3").string()), "shipped RepKelvara.fr3");
}

TEST_F(TemplateCopy, FaultsCopyNothingAndThrowNothing)
{
    // No shipped folder, an empty name, a Templates "folder" that is a file.
    EXPECT_TRUE(shell::CopyMissingTemplates((root_ / "none").string(), user_.string()).empty());
    EXPECT_FALSE(fs::exists(user_));
    EXPECT_TRUE(shell::CopyMissingTemplates("", user_.string()).empty());
    EXPECT_TRUE(shell::CopyMissingTemplates(shipped_.string(), "").empty());
    WriteFile(root_ / "blocked", "a file");
    EXPECT_TRUE(shell::CopyMissingTemplates(shipped_.string(), (root_ / "blocked").string()).empty());
    EXPECT_EQ(ReadBytes((root_ / "blocked").string()), "a file");
}

} // namespace
