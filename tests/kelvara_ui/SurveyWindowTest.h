#pragma once
// The fixture of the survey window's tests: the real main window of Kelvara, with the
// worked example's metric ship and the imperial example ship, and nothing else, in its
// Data folder.

#include "SurveyExamples.h"

#include "tests/kelvara/TestSupport.h"

#include "kelvara/core/Program.h"
#include "kelvara/ui/KelvaraProgram.h"
#include "shell/ui/FormMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kelvara_test {

class TSurveyWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<shell::TfrmMain>(kelvara::Description());
        data = kelvara::DataFolder(main->Folders());
        archive = main->Folders().ArchiveFolder;
        // The folders outlive a test within one run: a ship another test left there
        // would be listed and offered too.
        for (const auto& entry : std::filesystem::directory_iterator(data))
            std::filesystem::remove_all(entry.path());
        std::filesystem::copy_file(DataPath("WorkedExample.xml"), data + "WorkedExample.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        WriteImperialShip(data + "ImperialExample.xml");
    }
    void TearDown() override
    {
        main->SetDirty(false); // no question about unsaved changes as the window goes
        main.reset();
    }

    std::unique_ptr<shell::TfrmMain> main;
    std::string data, archive;
};

} // namespace kelvara_test
