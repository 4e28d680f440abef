#pragma once
// The document form contract of Marovin's main window: TfrmRoutePlan overrides these
// operations, in this order. Besides the route plan, the form reads and writes the
// current waypoint library, which the main window's driver keeps.

#include "shell/core/Xml.h"
#include "shell/ui/DocumentForm.h"

#include <string>

namespace marovin {

class TfrmBase : public shell::TDocumentForm {
    Q_OBJECT
public:
    using shell::TDocumentForm::TDocumentForm;

    // A new route plan with its defaults.
    virtual void Init() = 0;
    // Reads the waypoint library; throws on failure.
    virtual void OpenLibrary(const std::string& fileName) = 0;
    // Writes the waypoint library; throws on failure.
    virtual void SaveLibrary(const std::string& fileName) = 0;
    // Before SaveLibrary: false when the user would rather not write over the library
    // file the form holds, changed on disk since it was read or last saved.
    virtual bool MayOverwriteLibrary(const std::string&) { return true; }
    void SaveVoyage(const std::string& fileName) override = 0;
    void OpenVoyage(const std::string& fileName) override = 0;
    void CalculateAll() override = 0;

    // OpenVoyage from the file the main window has read already, so it is parsed once.
    virtual void OpenVoyageDocument(const shell::TXmlDocument& doc) { OpenVoyage(doc.FileName()); }
};

} // namespace marovin
