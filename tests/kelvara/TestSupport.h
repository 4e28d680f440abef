#pragma once
// Small helpers shared by Kelvara's core tests.

#include "tests/common/TempFolder.h"

#include "kelvara/core/Types.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelvara_test {

inline std::string DataPath(const std::string& name)
{
    return std::string(ORVANEL_TEST_DATA) + "/kelvara/" + name;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tests' temporary folder with a Data() subfolder that stands for the suite's Data
// folder (path ends with "/").
class TTempFolder : public testing_support::TTempFolder {
public:
    TTempFolder() { std::filesystem::create_directories(Data()); }

    std::string Data() const { return Path() + "/Data/"; }
    void CopyShip(const std::string& fixture, const std::string& as = "") const
    {
        std::filesystem::copy_file(DataPath(fixture), Data() + (as.empty() ? fixture : as),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

// Records what the core would show the user.
struct TMessageLog {
    std::vector<std::string> Texts;
    kelvara::TNotifier Notifier()
    {
        return [this](kelvara::TMessageType, const std::string& text) { Texts.push_back(text); };
    }
};

} // namespace kelvara_test
