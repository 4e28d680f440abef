// Settings files: the reader, the window placement from what it read, and a write that
// keeps every other value.
#include "FuzzSupport.h"
#include "shell/core/Error.h"
#include "shell/core/IniFile.h"
#include "shell/core/WindowBounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    shell::TIniFile ini(fuzz::WriteInput(data, size, "Marovin.ini"));
    // These defaults apply when a key is missing. Top also supplies both coordinates of the
    // position passed below.
    int top = ini.ReadInteger("MainForm", "Top", -1);
    int height = ini.ReadInteger("MainForm", "Height", 755);
    int width = ini.ReadInteger("MainForm", "Width", 820);
    std::string library = ini.ReadString("Database", "DataBase", "default.xml");
    shell::TScreenRect placed =
        shell::PlaceMainWindow({width, height}, {600, 500}, {top, top}, {0, 0, 1920, 1040}, 0, 0);
    // Whatever the file held, for example Width=-5 or Width=99999, the placed size must stay
    // between the 600x500 minimum and the 1920x1040 screen passed above.
    if (placed.Width < 600 || placed.Width > 1920 || placed.Height < 500 || placed.Height > 1040)
        fuzz::Finding("window placed outside the screen or below the minimum");
    ini.WriteInteger("MainForm", "Width", placed.Width);
    // A second TIniFile on the same file name reads back what the write left in that file.
    shell::TIniFile again(ini.FileName());
    if (again.ReadInteger("MainForm", "Width", 0) != placed.Width)
        fuzz::Finding("a written width reads back otherwise");
    // Top and DataBase are compared with the values first read, so that writing Width is shown to
    // leave other keys untouched.
    if (again.ReadInteger("MainForm", "Top", -1) != top || again.ReadString("Database", "DataBase", "default.xml") != library)
        fuzz::Finding("writing one key changed another");
    return 0;
}
