/*
 * Reads and writes one ship file as XML, filling or saving the four tables of TDM. Loading appends
 * to whatever the tables already hold. As each hydrostatic record is read it goes through
 * InsertHydrostatic, so the table ends up in ascending draught whatever the file's order. Options
 * are range-checked as they are read. Saving builds the whole XML text in memory before the file
 * is touched.
 */
#include "DataModule.h"

#include "shell/core/AtomicFile.h"
#include "shell/core/Error.h"
#include "shell/core/Xml.h"

#include <algorithm>

namespace kelvara {

void TDM::InsertHydrostatic(const THydrostaticRow& row)
{
    // upper_bound with `draft < r.Draft` finds the first row whose draught is strictly greater.
    // For example, with draughts 2, 4, 4, 6, inserting 4 lands at index 3, just before 6. This
    // keeps tblHydrostatic ascending, which the clamping and bracketing in TDraftCalc::Lookup
    // depend on.
    auto pos = std::upper_bound(tblHydrostatic.begin(), tblHydrostatic.end(), row.Draft,
                                [](double draft, const THydrostaticRow& r) { return draft < r.Draft; });
    tblHydrostatic.insert(pos, row);
}

bool TDM::IsMetric() const
{
    if (tblOptions.empty())
        return true;
    // Only the first options row decides the units; any later rows are ignored here. MctType 2 or
    // 3 gives an imperial ship.
    int mct = tblOptions.front().MctType;
    return mct == 0 || mct == 1;
}

namespace {

// An option stored by its ordinal; any other number can only come from an edited file, and
// a survey over it would compute in the wrong units.
int ReadOrdinal(const shell::TXmlNode& n, const char* name, int maxValue, const std::string& fileName)
{
    const int value = n.ReadInteger(name);
    // The range is inclusive at both ends. For MctType (maxValue 3), the values 0 to 3 pass and 4
    // or -1 throws, naming the field, the file and the value.
    if (value < 0 || value > maxValue)
        throw shell::Error("Invalid value of '" + std::string(name) + "' in the ship file " + fileName + ": " +
                           std::to_string(value));
    return value;
}

} // namespace

void TDM::FillAllTables(const std::string& APathToDB)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(APathToDB);
    FillAllTables(doc);
}

void TDM::FillAllTables(const shell::TXmlDocument& doc)
{
    shell::TXmlNode root = doc.RequireRoot();

    // Each table restarts its own counter, so IDs are positions in the file. Any ID stored in the
    // file is never read.
    int i = 0;
    for (const shell::TXmlNode& n : root.FindNodes("Particulars")) {
        TParticularsRow r;
        r.ParticularsID = ++i;
        r.ShipName = n.ReadString("ShipName");
        r.LBP = n.ReadFloat("LBP");
        r.LightShip = n.ReadFloat("LightShip");
        tblParticulars.push_back(r);
    }
    i = 0;
    for (const shell::TXmlNode& n : root.FindNodes("Hydrostatic")) {
        THydrostaticRow r;
        r.HydrostaticID = ++i;
        r.Draft = n.ReadFloat("Draft");
        r.Displacement = n.ReadFloat("Displacement");
        r.TPC = n.ReadFloat("TPC");
        r.MCT = n.ReadFloat("MCT");
        r.LCF = n.ReadFloat("LCF");
        r.FwdPPDist = n.ReadFloat("FwdPPDist");
        r.AftPPDist = n.ReadFloat("AftPPDist");
        r.MidPPDist = n.ReadFloat("MidPPDist");
        // Rows are inserted one at a time at their draught position, not appended, so
        // HydrostaticID follows file order while vector order follows draught.
        InsertHydrostatic(r);
    }
    i = 0;
    for (const shell::TXmlNode& n : root.FindNodes("Ballast")) {
        TShipBallastRow r;
        r.BallastID = ++i;
        r.Tank = n.ReadString("Tank");
        r.Capacity = n.ReadFloat("Capacity");
        tblballast.push_back(r);
    }
    i = 0;
    for (const shell::TXmlNode& n : root.FindNodes("Options")) {
        TOptionsRow r;
        r.OptionsID = ++i;
        r.TableDensity = n.ReadFloat("TableDensity");
        // doc.FileName() is passed only so that a rejected option's message can name the ship
        // file.
        r.ShipShape = ReadOrdinal(n, "ShipShape", 1, doc.FileName());
        r.MctType = ReadOrdinal(n, "MctType", 3, doc.FileName());
        r.LcfType = ReadOrdinal(n, "LcfType", 1, doc.FileName());
        // Every Options record is appended, but IsMetric and SaveAllTablesToString use only the
        // front row.
        tblOptions.push_back(r);
    }
}

std::string TDM::SaveAllTablesToString() const
{
    shell::TXmlDocument doc;
    doc.CreateName("Data");
    shell::TXmlNode root = doc.Root();

    // A ship has one particulars and one options row; only the first is written.
    TParticularsRow particulars = tblParticulars.empty() ? TParticularsRow{} : tblParticulars.front();
    shell::TXmlNode p = root.NodeNew("Particulars");
    // The ID is written as a constant 1 because only one particulars record is written; on reload
    // it is renumbered anyway.
    p.WriteInteger("ParticularsID", 1);
    p.WriteString("ShipName", particulars.ShipName);
    p.WriteFloat("LBP", particulars.LBP);
    p.WriteFloat("LightShip", particulars.LightShip);

    // Hydrostatic IDs are written 1, 2, 3… in vector order, which is draught order. That matches
    // the numbering a later load gives.
    int id = 0;
    for (const THydrostaticRow& r : tblHydrostatic) {
        shell::TXmlNode h = root.NodeNew("Hydrostatic");
        h.WriteInteger("HydrostaticID", ++id);
        h.WriteFloat("Draft", r.Draft);
        h.WriteFloat("Displacement", r.Displacement);
        h.WriteFloat("TPC", r.TPC);
        h.WriteFloat("MCT", r.MCT);
        h.WriteFloat("LCF", r.LCF);
        h.WriteFloat("FwdPPDist", r.FwdPPDist);
        h.WriteFloat("AftPPDist", r.AftPPDist);
        h.WriteFloat("MidPPDist", r.MidPPDist);
    }
    id = 0;
    for (const TShipBallastRow& r : tblballast) {
        shell::TXmlNode b = root.NodeNew("Ballast");
        b.WriteInteger("BallastID", ++id);
        b.WriteString("Tank", r.Tank);
        b.WriteFloat("Capacity", r.Capacity);
    }

    // An empty options table writes a default row: TableDensity 1.025 and all ordinals 0. MctType
    // 0 makes the reopened ship metric.
    TOptionsRow options = tblOptions.empty() ? TOptionsRow{} : tblOptions.front();
    shell::TXmlNode o = root.NodeNew("Options");
    o.WriteInteger("OptionsID", 1);
    o.WriteFloat("TableDensity", options.TableDensity);
    o.WriteInteger("ShipShape", options.ShipShape);
    o.WriteInteger("MctType", options.MctType);
    o.WriteInteger("LcfType", options.LcfType);
    return doc.SaveToString();
}

void TDM::SaveAllTables(const std::string& APathToDB) const
{
    // Build the whole text first: a value that cannot be written leaves the file as it was.
    shell::WriteFileAtomically(APathToDB, SaveAllTablesToString());
}

} // namespace kelvara
