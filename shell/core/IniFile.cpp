/*
 * Keeps an INI file as its raw lines, so comments, blank lines and key order survive a rewrite.
 * The constructor loads the lines once. FindKey locates a key inside a section, with names matched
 * without case. The reads parse the value from that line, and each write edits or inserts one line
 * and then saves the whole file.
 */
#include "IniFile.h"

#include "Error.h"
#include "Utils.h"
#include "AtomicFile.h"
#include "XmlText.h"

#include <sstream>

namespace shell {

namespace {

// The section named by a "[Name]" line, or false when the line is no section header.
bool SectionOf(const std::string& line, std::string& name)
{
    std::string t = Trim(line);
    // A bare "[" is no header, and text after ']' is ignored, so "[Main] ; note" names the section
    // Main.
    if (t.size() < 2 || t.front() != '[')
        return false;
    size_t close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(t.substr(1, close - 1));
    return true;
}

bool KeyOf(const std::string& line, std::string& key, std::string& value)
{
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    // A key starting with ';' is a comment line such as "; a=b", and "=x" has an empty key, so
    // neither counts as a key.
    return !key.empty() && key[0] != ';';
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName))
{
    Load();
}

void TIniFile::Load()
{
    // Cleared first, so a missing or unreadable file leaves no lines and every read returns its
    // default.
    lines_.clear();
    std::string text;
    try {
        // A regular file only: a FIFO or device in its place must not block the start.
        text = ReadRegularFile(fileName_);
    } catch (const Error&) {
        return; // no settings to read: the defaults apply
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines_.push_back(line);
    }
}

long TIniFile::FindKey(const std::string& section, const std::string& key) const
{
    bool inSection = false;
    std::string name, k, v;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (SectionOf(lines_[i], name)) {
            // A later header with the same name reopens the section; the first matching key in
            // file order wins.
            inSection = SameText(name, section);
            continue;
        }
        if (inSection && KeyOf(lines_[i], k, v) && SameText(k, key))
            return static_cast<long>(i);
    }
    return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    long i = FindKey(section, key);
    if (i < 0)
        return defaultValue;
    std::string k, v;
    KeyOf(lines_[static_cast<size_t>(i)], k, v);
    return v;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    std::string text = ReadString(section, key, "");
    // A missing key, an empty value and text the integer parser rejects all give the default.
    if (text.empty())
        return defaultValue;
    try {
        return XmlTextToInteger(text);
    } catch (const Error&) {
        return defaultValue;
    }
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // The key is written with the caller's spelling, so replacing a key found as Width with width
    // changes its case in the file.
    std::string newLine = key + "=" + value;
    long i = FindKey(section, key);
    if (i >= 0) {
        lines_[static_cast<size_t>(i)] = newLine;
    } else {
        // Append to the end of the section (before its trailing blank lines), or add it.
        long sectionEnd = -1;
        bool inSection = false;
        std::string name;
        for (size_t j = 0; j < lines_.size(); ++j) {
            if (SectionOf(lines_[j], name)) {
                inSection = SameText(name, section);
                if (inSection)
                    sectionEnd = static_cast<long>(j);
                continue;
            }
            // Blank lines do not move sectionEnd: for lines [A], x=1, blank, [B] the new key is
            // inserted at index 2, right after x=1.
            if (inSection && !Trim(lines_[j]).empty())
                sectionEnd = static_cast<long>(j);
        }
        if (sectionEnd >= 0) {
            lines_.insert(lines_.begin() + sectionEnd + 1, newLine);
        } else {
            // A new section is separated from earlier text by one blank line, unless the file is
            // empty or already ends with a blank line.
            if (!lines_.empty() && !Trim(lines_.back()).empty())
                lines_.emplace_back();
            lines_.push_back("[" + section + "]");
            lines_.push_back(newLine);
        }
    }
    Save();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::Save() const
{
    std::string text;
    for (const std::string& l : lines_) {
        text += l;
        text += '\n';
    }
    try {
        WriteFileAtomically(fileName_, text);
    } catch (const Error&) {
        throw Error("Unable to write to " + fileName_);
    }
}

} // namespace shell
