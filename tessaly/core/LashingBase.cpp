/*
 * Implements what both lashing documents share: the fixed selection lists and how they become
 * calculation inputs, and the field tables that bind TParticulars, the forces and the balance
 * results to controls, file elements and report variable names. It also holds the verdicts, the
 * result-area lines and the XML save and open paths. Saving builds a Tessaly root with a Header,
 * writes the grouped particulars plus LashingsCount, and then lets the concrete document append
 * its Lashing rows. Opening reads the header, picks the advanced or alternative document by
 * CalcMethod, and fills it through OpenVoyage, which checks everything before the rows and
 * particulars replace the old ones. Every field table is built once in a function-local static and
 * shared by all documents.
 */
#include "tessaly/core/LashingBase.h"

#include "tessaly/core/LashingAdvance.h"
#include "tessaly/core/LashingAlternative.h"

#include "shell/core/FieldsXml.h"
#include "shell/core/Rounding.h"
#include "shell/core/Utils.h"
#include "shell/core/Version.h"
#include "shell/core/Xml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessaly {

const char* CalcMethodText(TCalcMethod method)
{
    // Any value other than Advanced yields "Alternative"; with two enumerators this round-trips
    // through CalcMethodFromText.
    return method == TCalcMethod::Advanced ? "Advanced" : "Alternative";
}

std::optional<TCalcMethod> CalcMethodFromText(std::string_view text)
{
    // The whole view is compared case-sensitively, so "advanced" or a trailing blank yields no
    // method and the open fails with the unknown-method error.
    if (text == "Advanced")
        return TCalcMethod::Advanced;
    if (text == "Alternative")
        return TCalcMethod::Alternative;
    return std::nullopt;
}

const std::vector<std::string>& VerticalList()
{
    // Order matters: VertPosition stores an index into this list and CargoInputs passes that index
    // on as Vertical, so reordering entries changes both saved files and the calculation.
    static const std::vector<std::string> list = {"Deck High", "Deck Low", "TweenDeck", "Lower Hold"};
    return list;
}

const std::vector<std::string>& LongitudinalList()
{
    // Tenths from 0.0 to 1.0; index 5, the new-document default, reads back through ListNumber as
    // 0.5.
    static const std::vector<std::string> list = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                                  "0.6", "0.7", "0.8", "0.9", "1.0"};
    return list;
}

const std::vector<std::string>& FrictionList()
{
    // Index 3, the default FrictionCoef, gives "0.3", so a new document starts with a friction
    // coefficient of 0.3.
    static const std::vector<std::string> list = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5"};
    return list;
}

std::string ListText(const std::vector<std::string>& list, int index)
{
    // The signed comparison catches -1 (no selection) before the cast to size_t, which would
    // otherwise turn it into a huge index.
    if (index < 0 || index >= static_cast<int>(list.size()))
        return {};
    return list[static_cast<size_t>(index)];
}

namespace {

// The list text read as a number, as the form reads it: "0.3" gives the double nearest
// 0.3, the same value the acceleration tables hold, so exact table rows are hit.
double ListNumber(const std::vector<std::string>& list, int index)
{
    // An out-of-range index gives empty text, which maps to 0.0 without calling strtod;
    // LongPosition 7 gives "0.7" and so 0.7.
    const std::string text = ListText(list, index);
    return text.empty() ? 0.0 : std::strtod(text.c_str(), nullptr);
}

} // namespace

// The initializer order below is the file order: FileFields inherits it and inserts LashingsCount
// after RestrictedArea, so moving fields reorders saved elements.
const shell::TFieldTable<TParticulars>& ParticularsFields()
{
    using K = shell::TFieldKind;
    using P = TParticulars;
    // Number fields show two decimals and their unit; only GM may be negative.
    auto number = [](const char* element, double P::*member, const char* control, const char* report,
                     const char* unit, const char* group) {
        // Each helper call applies the lower limit 0.0; a later Limits call on the returned field
        // replaces it, which is how the GM entry lifts it.
        return shell::Field(element, K::Float, member)
            .Names(control, report)
            .Shown(unit, std::string("0.00 ") + unit)
            .Limits(0.0)
            .In(group);
    };
    // List fields are ordinals stored as int indices, with the item texts attached for display and
    // reports; all three belong to the CargoParticulars group.
    auto list = [](const char* element, int P::*member, const char* control, const char* report,
                   const std::vector<std::string>& items) {
        return shell::Field(element, K::Ordinal, member).Names(control, report).Selection(items).In("CargoParticulars");
    };
    // The arguments are the XML element name, then the control name and the report variable;
    // RestrictedArea has no report name, so it is not among ReportValueNames.
    static const shell::TFieldTable<P> table = {
        shell::Field("ShipName", K::Text, &P::ShipName).Names("txtShipName", "VesselName").In("ShipParticulars"),
        number("ShipLength", &P::ShipLength, "txtShipLength", "Length", "m", "ShipParticulars"),
        number("ShipGm", &P::ShipGM, "txtShipGM", "Gm", "m", "ShipParticulars").Limits(std::nullopt),
        number("ShipBreadth", &P::ShipBreadth, "txtShipBreadth", "Breadth", "m", "ShipParticulars"),
        number("ShipSpeed", &P::ShipSpeed, "txtShipSpeed", "Speed", "kt", "ShipParticulars"),
        shell::Field("CargoName", K::Text, &P::CargoName).Names("txtCargoName", "CargoSpec").In("CargoParticulars"),
        number("CargoMass", &P::CargoMass, "txtCargoMass", "CargoMass", "t", "CargoParticulars"),
        number("CargoLength", &P::CargoLength, "txtCargoLength", "CargoLength", "m", "CargoParticulars"),
        number("CargoWidth", &P::CargoWidth, "txtCargoWidth", "CargoWidth", "m", "CargoParticulars"),
        number("CargoHeight", &P::CargoHeight, "txtCargoHeight", "CargoHeight", "m", "CargoParticulars"),
        list("VertPosition", &P::VertPosition, "cmbVertical", "Vertical", VerticalList()),
        list("LongPosition", &P::LongPosition, "cmbLongitudinal", "Longitudinal", LongitudinalList()),
        list("FrictionCoef", &P::FrictionCoef, "cmbFriction", "Friction", FrictionList()),
        number("TippingArm", &P::TippingArm, "txtTippingArm", "CargoTippingArm", "m", "CargoParticulars"),
        number("StableArm", &P::StableArm, "txtStableArm", "CargoStableArm", "m", "CargoParticulars"),
        shell::Field("RestrictedArea", K::Bool, &P::RestrictedArea).Names("ckRestrictedArea").In("General"),
        shell::Field("Remarks", K::Text, &P::Remarks).Names("txtRemarks", "Remarks").In("General"),
    };
    return table;
}

int VerticalIndex(const TParticulars& p)
{
    const int n = static_cast<int>(VerticalList().size());
    // Any out-of-range index, including -1, falls back to 0 ("Deck High"), so the calculation
    // always gets a valid row; VertPosition 9 gives 0.
    return p.VertPosition >= 0 && p.VertPosition < n ? p.VertPosition : 0;
}

double LongitudinalValue(const TParticulars& p)
{
    // Unlike VerticalIndex there is no fallback to a default entry: -1 or an index past the list
    // yields 0.0.
    return ListNumber(LongitudinalList(), p.LongPosition);
}

double FrictionValue(const TParticulars& p)
{
    return ListNumber(FrictionList(), p.FrictionCoef);
}

// Friction and the two lever arms are not copied into TCargoInputs here; FrictionValue and the
// TippingArm field supply them separately.
TCargoInputs CargoInputs(const TParticulars& p)
{
    TCargoInputs in;
    in.ShipLength = p.ShipLength;
    in.ShipBreadth = p.ShipBreadth;
    in.ShipSpeed = p.ShipSpeed;
    in.ShipGM = p.ShipGM;
    in.CargoMass = p.CargoMass;
    in.CargoLength = p.CargoLength;
    in.CargoWidth = p.CargoWidth;
    in.CargoHeight = p.CargoHeight;
    in.Vertical = VerticalIndex(p);
    in.Longitudinal = LongitudinalValue(p);
    in.RestrictedArea = p.RestrictedArea;
    return in;
}

// Only exact zeros stop the calculation, so a negative GM or a negative dimension counts as
// entered; list fields are not checked because VerticalIndex and ListNumber already map bad
// indices.
bool ParticularsComplete(const TParticulars& p)
{
    // An input not yet entered is exactly 0; the calculation waits for all of them.
    for (double v : {p.ShipLength, p.ShipBreadth, p.ShipSpeed, p.ShipGM, p.CargoMass,
                     p.CargoLength, p.CargoWidth, p.CargoHeight, p.TippingArm, p.StableArm})
        if (v == 0)
            return false;
    return true;
}

// Each side is compared with the same force: with Fy 120 kN, PortSliding 130 and StbdSliding 110,
// port gets O.K. and starboard gets the S/Side text. Tipping compares the moment Fy × a, so Fy 120
// with a 0.5 gives 60, which passes when the tipping balance is at least 60.
void JudgeBalance(BalanceResults& b, const ExternalForces& f, double tippingArm)
{
    b.StbdSlidingResult = b.StbdSliding >= f.Fy ? ResultOK : ResultFailStbd;
    b.PortSlidingResult = b.PortSliding >= f.Fy ? ResultOK : ResultFailPort;
    b.StbdTippingResult = f.Fy * tippingArm <= b.StbdTipping ? ResultOK : ResultFailStbd;
    b.PortTippingResult = f.Fy * tippingArm <= b.PortTipping ? ResultOK : ResultFailPort;
    b.FwdSlidingResult = b.FwdSliding >= f.Fx ? ResultOK : ResultFailFwd;
    b.AftSlidingResult = b.AftSliding >= f.Fx ? ResultOK : ResultFailAft;
}

void TLashingDocument::ClearResults()
{
    // Value-initialising the structs zeroes every number and empties every verdict string,
    // matching a freshly constructed document.
    Forces = {};
    Balance = {};
    ResultLines.clear();
}

// Negative decimals are clamped to 0, so FormatFixed(3.14159, -1) behaves like 0 decimals and
// gives "3".
std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0; // never shown: the calculations stop before a value that is not finite
    // Halves are judged on the binary value, as the displays have always shown them: 2.675
    // (2.67499... in binary) shows as 2.67.
    return shell::FixedText(value, std::max(decimals, 0), shell::TRounding::HalfAwayFromZero);
}

// Port comes before starboard in the balance lines, and the tabs align the columns of the result
// area. ruleWidth 0 still yields an empty rule line, so there are always eleven lines.
std::vector<std::string> ResultLinesOf(const ExternalForces& f, const BalanceResults& b,
                                       TResultDecimals decimals, size_t ruleWidth)
{
    auto acc = [&](double v) { return FormatFixed(v, decimals.Acceleration); };
    auto force = [&](double v) { return FormatFixed(v, decimals.Force); };
    auto balance = [&](double v) { return FormatFixed(v, decimals.Balance); };
    // cf always has two decimals, whatever the method's TResultDecimals say.
    return {
        " Correction factor \t\tcf = " + FormatFixed(f.cf, 2),
        " Longitudinal acceleration\tAx = " + acc(f.ax) + " m/s2" + "\t\t" + " Longitudinal force" +
            "\t\t" + "Fx = " + force(f.Fx) + " kN",
        " Transverse acceleration \tAy = " + acc(f.ay) + " m/s2" + "\t\t" + " Transverse force" +
            "\t\t" + "Fy = " + force(f.Fy) + " kN",
        " Vertical acceleration \tAz = " + acc(f.az) + " m/s2" + "\t\t" + " Vertical force" +
            "\t\t" + "Fz = " + force(f.Fz) + " kN",
        std::string(ruleWidth, '-'),
        " Transverse balance of forces (PORT arrangement)\t" + balance(b.PortSliding) + "\t" + ">= Fy" +
            "\t\t" + b.PortSlidingResult,
        " Transverse balance of forces (STBD arrangement)\t" + balance(b.StbdSliding) + "\t" + ">= Fy" +
            "\t\t" + b.StbdSlidingResult,
        " Longitudinal balance of forces (FWD arrangement)\t" + balance(b.FwdSliding) + "\t" + ">= Fx" +
            "\t\t" + b.FwdSlidingResult,
        " Longitudinal balance of forces (AFT arrangement)\t" + balance(b.AftSliding) + "\t" + ">= Fx" +
            "\t\t" + b.AftSlidingResult,
        " Transverse tipping (PORT arrangement)\t\t" + balance(b.PortTipping) + "\t" + ">= Fy * a" + "\t" +
            b.PortTippingResult,
        " Transverse tipping (STBD arrangement)\t\t" + balance(b.StbdTipping) + "\t" + ">= Fy * a" + "\t" +
            b.StbdTippingResult,
    };
}

const std::vector<std::string>& ReportValueNames()
{
    // This is the order of the report-values table, not the field order: BGM follows Speed, and
    // Friction precedes CargoMass. Each name has a matching report name in ReportFields.
    static const std::vector<std::string> names = {
        "VesselName", "Length", "Breadth", "Gm", "Speed", "BGM", "CargoSpec",
        "Vertical", "Longitudinal", "Friction", "CargoMass", "CargoLength",
        "CargoWidth", "CargoHeight", "CargoTippingArm", "CargoStableArm",
        "ax", "ay", "az", "Fx", "Fy", "Fz",
        "PortSliding", "StbdSliding", "PortTipping", "StbdTipping", "FwdSliding", "AftSliding",
        "PortSlidingResult", "StbdSlidingResult", "PortTippingResult", "StbdTippingResult",
        "FwdSlidingResult", "AftSlidingResult", "Remarks"};
    return names;
}

const shell::TFieldTable<TLashingDocument>& ReportFields()
{
    using K = shell::TFieldKind;
    using D = TLashingDocument;
    // Built once: the particulars first, then the computed BGM field, whose setter ignores its
    // value and which has no element name, so it only feeds reports. The six forces and the twelve
    // balance entries follow, each nested table lifted to the document through its member pointer.
    static const shell::TFieldTable<D> table = [] {
        shell::TFieldTable<D> t = shell::Nested(&D::Particulars, ParticularsFields());
        // Breadth over GM; no ratio without a GM: the report then gets the number 0.
        t.push_back(shell::Field<D>(
                        "", K::Float,
                        [](const D& d) -> shell::TFieldValue {
                            const TParticulars& p = d.Particulars;
                            // Dividing only when GM is nonzero avoids a division by zero, but a
                            // tiny GM can still overflow to infinity, which isfinite catches.
                            // Breadth 32 with GM 2 gives 16, while GM 0 or 1e-320 gives no value
                            // and the report gets WhenMissing's 0.
                            const double ratio = p.ShipGM == 0 ? 0.0 : p.ShipBreadth / p.ShipGM;
                            if (p.ShipGM == 0 || !std::isfinite(ratio))
                                return std::monostate{};
                            return ratio;
                        },
                        [](D&, const shell::TFieldValue&) {})
                        .Names("", "BGM")
                        .WhenMissing(0));
        auto force = [](const char* name, double ExternalForces::*member, const char* unit) {
            // Force and acceleration fields have empty element and control names, so they appear
            // only in reports, with the unit appended.
            return shell::Field("", K::Float, member).Names("", name).Shown(unit, std::string("0.00 ") + unit);
        };
        const shell::TFieldTable<ExternalForces> forces = {
            force("ax", &ExternalForces::ax, "m/s2"), force("ay", &ExternalForces::ay, "m/s2"),
            force("az", &ExternalForces::az, "m/s2"), force("Fx", &ExternalForces::Fx, "kN"),
            force("Fy", &ExternalForces::Fy, "kN"),   force("Fz", &ExternalForces::Fz, "kN")};
        for (auto& f : shell::Nested(&D::Forces, forces))
            t.push_back(std::move(f));
        using B = BalanceResults;
        auto value = [](const char* name, double B::*member) {
            // Balance values carry no unit, so ReportValue formats them as bare two-decimal
            // numbers.
            return shell::Field("", K::Float, member).Names("", name).Shown("", "0.00");
        };
        auto verdict = [](const char* name, std::string B::*member) {
            return shell::Field("", K::Text, member).Names("", name);
        };
        const shell::TFieldTable<B> balance = {
            value("PortSliding", &B::PortSliding),   value("StbdSliding", &B::StbdSliding),
            value("PortTipping", &B::PortTipping),   value("StbdTipping", &B::StbdTipping),
            value("FwdSliding", &B::FwdSliding),     value("AftSliding", &B::AftSliding),
            verdict("PortSlidingResult", &B::PortSlidingResult),
            verdict("StbdSlidingResult", &B::StbdSlidingResult),
            verdict("PortTippingResult", &B::PortTippingResult),
            verdict("StbdTippingResult", &B::StbdTippingResult),
            verdict("FwdSlidingResult", &B::FwdSlidingResult),
            verdict("AftSlidingResult", &B::AftSlidingResult)};
        for (auto& f : shell::Nested(&D::Balance, balance))
            t.push_back(std::move(f));
        return t;
    }();
    return table;
}

std::optional<shell::TReportValue> TLashingDocument::ReportValue(std::string_view name) const
{
    // An unknown name yields no value, so a caller can tell a misspelt variable from an empty one.
    const shell::TField<TLashingDocument>* f = shell::ByReport(ReportFields(), name);
    if (!f)
        return std::nullopt;
    const shell::TFieldValue v = f->Get(*this);
    if (shell::IsEmpty(v)) // a number the report gets as such (BGM without a GM)
        return shell::TReportValue::Num(shell::AsDouble(f->Missing));
    // Text fields go out as strings, and ordinals as the selected item's text through ItemText;
    // every other kind falls through to the numeric formatting below.
    switch (f->Kind) {
    case shell::TFieldKind::Text: return shell::TReportValue::Str(shell::AsText(v));
    case shell::TFieldKind::Ordinal: return shell::TReportValue::Str(shell::ItemText(*f, v));
    default: break;
    }
    // "%f %s": two decimals, a blank and the unit; "%f" without a unit.
    std::string text = FormatFixed(shell::AsDouble(v), 2);
    // CargoMass 12.3 gives "12.30 t"; PortSliding 5, which has no unit, gives "5.00".
    if (!f->Unit.empty())
        text += " " + f->Unit;
    return shell::TReportValue::Str(text);
}

// ---------------------------------------------------------------------------------------
// The file

namespace {

// The stored values of a document outside its lashing rows, in file order: the particulars
// with the number of rows after RestrictedArea.
const shell::TFieldTable<TLashingDocument>& FileFields()
{
    // The LashingsCount field reads RowCount and its setter ignores input; OpenVoyage reads the
    // count itself through FindInteger.
    static const shell::TFieldTable<TLashingDocument> table = [] {
        shell::TFieldTable<TLashingDocument> t = shell::Nested(&TLashingDocument::Particulars, ParticularsFields());
        auto count = shell::Field<TLashingDocument>(
                         "LashingsCount", shell::TFieldKind::Integer,
                         [](const TLashingDocument& d) -> shell::TFieldValue { return d.RowCount(); },
                         [](TLashingDocument&, const shell::TFieldValue&) {})
                         .In("General");
        // Inserting the count right after RestrictedArea puts it inside the General group, before
        // Remarks, in the written file.
        for (auto it = t.begin(); it != t.end(); ++it)
            if (it->Element == "RestrictedArea") {
                t.insert(it + 1, count);
                break;
            }
        return t;
    }();
    return table;
}

void BuildDocument(const TLashingDocument& d, shell::TXmlDocument& doc)
{
    // The header records Contents, the program version and the method text; ReadDocumentHeader and
    // OpenLashingDocument check Contents and CalcMethod when opening.
    doc.CreateName("Tessaly");
    shell::TXmlNode root = doc.Root();

    shell::TXmlNode header = root.NodeNew("Header");
    header.WriteString("Contents", TessalyContents);
    header.WriteString("Version", shell::kProgramVersion);
    header.WriteString("CalcMethod", CalcMethodText(d.CalcMethod()));

    // The particulars are written after the header, grouped by each field's In() group; the
    // concrete document appends its Lashing rows afterwards.
    shell::WriteGroupedFields(root, FileFields(), d);
}

// The first element of that name anywhere below the root; a missing one fails the open.
shell::TXmlNode FindValue(const shell::TXmlNode& root, const char* name)
{
    // During OpenVoyage, OpenLashingDocument wraps this error as a TOpenError; from
    // ReadDocumentHeader it propagates as a plain shell::Error.
    shell::TXmlNode node = root.FindNode(name);
    if (!node)
        throw shell::Error("Element '" + std::string(name) + "' not found");
    return node;
}

// Runs a reader and names the element in its conversion error.
template <typename F>
auto ReadNamed(const char* name, F read)
{
    // Only shell::Error is rewrapped, with the element name appended so that, for instance, a
    // non-numeric LashingsCount says which element failed; any other exception passes through
    // unchanged.
    try {
        return read();
    } catch (const shell::Error& e) {
        throw shell::Error(std::string(e.what()) + " (element " + name + ")");
    }
}

std::string FindString(const shell::TXmlNode& root, const char* name)
{
    shell::TXmlNode n = FindValue(root, name);
    // Reading text cannot fail on conversion, so it is not wrapped in ReadNamed.
    return n.ValueAsString();
}

int FindInteger(const shell::TXmlNode& root, const char* name)
{
    shell::TXmlNode n = FindValue(root, name);
    return ReadNamed(name, [&] { return n.ValueAsInteger(); });
}

} // namespace

// Both save paths run BuildDocument and then WriteLashings; keeping that same sequence is what
// makes this text match the saved file.
std::string TLashingDocument::VoyageText() const
{
    shell::TXmlDocument doc;
    BuildDocument(*this, doc);
    WriteLashings(doc.Root());
    return doc.SaveToString();
}

void TLashingDocument::SaveVoyage(const std::string& fileName) const
{
    shell::TXmlDocument doc;
    BuildDocument(*this, doc);
    WriteLashings(doc.Root());
    doc.SaveToFile(fileName);
}

void TLashingDocument::OpenVoyage(const std::string& fileName)
{
    shell::TXmlDocument doc;
    // A load error from the XML reader propagates before the document is touched.
    doc.LoadFromFile(fileName);
    OpenVoyage(doc);
}

void TLashingDocument::OpenVoyage(const shell::TXmlDocument& doc)
{
    const shell::TXmlNode root = doc.RequireRoot();
    // All Lashing elements are gathered first, but only the first count of them are read, so extra
    // elements are tolerated.
    const std::vector<shell::TXmlNode> lashings = root.FindNodes("Lashing");

    // Each particular from the first element of its name anywhere below the root.
    TParticulars p;
    // The particulars go into a local, so a failure in any later step leaves the document's own
    // particulars intact.
    shell::FindFields(root, ParticularsFields(), p);
    const int count = FindInteger(root, "LashingsCount");
    // A negative count is rejected before the size_t cast, which would otherwise turn it into a
    // huge value. A count of 3 with five Lashing elements is accepted; 6 with five throws.
    if (count < 0)
        throw shell::Error("Invalid LashingsCount: " + std::to_string(count));
    if (static_cast<size_t>(count) > lashings.size())
        throw shell::Error("LashingsCount is " + std::to_string(count) + " but the file holds " +
                           std::to_string(lashings.size()) + " Lashing elements");

    // The rows are the last thing that can fail; they replace the table only when all of
    // them were read, and the particulars follow.
    ReadLashings(lashings, count);
    // Results are not recalculated here; Forces, Balance and ResultLines still describe the
    // previous inputs until CalculateAll runs.
    Particulars = std::move(p);
}

std::unique_ptr<TLashingDocument> CreateLashingDocument(TCalcMethod method)
{
    // Any method other than Advanced creates the alternative document, mirroring CalcMethodText.
    if (method == TCalcMethod::Advanced)
        return std::make_unique<TAdvancedDocument>();
    return std::make_unique<TAlternativeDocument>();
}

TDocumentHeader ReadDocumentHeader(const shell::TXmlDocument& doc)
{
    const shell::TXmlNode root = doc.RequireRoot();
    TDocumentHeader h;
    // Each value is taken from the first matching element below the root; a missing one throws the
    // element-not-found error directly, not a TOpenError.
    h.Contents = FindString(root, "Contents");
    h.CalcMethod = FindString(root, "CalcMethod");
    return h;
}

std::unique_ptr<TLashingDocument> OpenLashingDocument(const std::string& fileName)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(fileName);
    return OpenLashingDocument(doc);
}

std::unique_ptr<TLashingDocument> OpenLashingDocument(const shell::TXmlDocument& doc)
{
    const std::string& fileName = doc.FileName();
    const TDocumentHeader h = ReadDocumentHeader(doc);
    // Contents is checked before the method, so a foreign XML file is reported as not a Tessaly
    // document rather than as an unknown method.
    if (h.Contents != TessalyContents)
        throw shell::Error("The file is not a Tessaly document: " + fileName);
    const std::optional<TCalcMethod> method = CalcMethodFromText(h.CalcMethod);
    if (!method)
        throw shell::Error("Unknown calculation method \"" + shell::ShortenedValue(h.CalcMethod) + "\" in file: " + fileName);
    std::unique_ptr<TLashingDocument> d = CreateLashingDocument(*method);
    // Only failures inside OpenVoyage become TOpenError: bad_alloc gets its own reason text,
    // shell::Error keeps its message as the reason, and any other exception propagates unchanged.
    try {
        d->OpenVoyage(doc);
    } catch (const std::bad_alloc&) {
        throw TOpenError("Can't load file: " + fileName, "The file is too large to open: " + fileName);
    } catch (const shell::Error& e) {
        throw TOpenError("Can't load file: " + fileName, e.what());
    }
    return d;
}

} // namespace tessaly
