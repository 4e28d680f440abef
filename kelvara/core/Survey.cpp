#include "Survey.h"

#include "kelvara/core/ReportValues.h"

#include "shell/core/AtomicFile.h"
#include "shell/core/Error.h"
#include "shell/core/FieldsXml.h"
#include "shell/core/Folders.h"
#include "shell/core/Utils.h"
#include "shell/core/Version.h"
#include "shell/core/Xml.h"

#include <cmath>
#include <filesystem>
#include <initializer_list>

namespace kelvara {

namespace {


// Offset of the mean of means at which the two MCT values are taken (m or ft alike).
constexpr double kMeanOfMeansOffset = 0.5;
// The density a manual survey's hydrostatic values are taken to be made at (t/m3).
constexpr double kStandardDensity = 1.025;

struct TUnitFactors {
    double ListFactor;  // list correction: 6 for t/cm and metres, 6 x 12 / 100 for t/in and feet
    double FirstTrim;   // first trim correction
    double SecondTrim;  // second trim correction
};

TUnitFactors FactorsOf(TProgramState state)
{
    switch (state) {
    case TProgramState::psManualImperial:
    case TProgramState::psAutoImperial: return {0.72, 12, 6};
    default: return {6, 100, 50};
    }
}

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool AllFinite(const TSurveyValues& s)
{
    return AllFinite({s.Density, s.FwdPort, s.FwdStbd, s.FdwCor, s.FwdTrue, s.AftPort, s.AftStbd,
                      s.AftCor, s.AftTrue, s.MidPort, s.MidStbd, s.MidCor, s.MidTrue, s.FuelOil,
                      s.DieselOil, s.LubOil, s.Sludge, s.FreshWater, s.Other, s.BallastWater,
                      s.TotalDeductibles, s.MeanOfMeans, s.MeanOfMeansPlus, s.MeanOfMeansMinus,
                      s.Displ, s.Lcf, s.MctcPlus, s.MctcMinus, s.Tpc, s.TpcPort, s.TpcStbd, s.Trim,
                      s.ListCor, s.FirstCor, s.SecondCor, s.DensityCor, s.CorrectedDispl, s.NetDispl});
}

// Mean of means from the true draughts: finer lines weigh amidships 6 of 8, a box shape 4 of 6.
double MeanOfMeans(TShipShape shape, double fwd, double aft, double mid)
{
    if (shape == TShipShape::ssFinerShape)
        return (fwd + aft + 6 * mid) / 8;
    return (fwd + aft + 4 * mid) / 6;
}

const char* HullState(double fwd, double aft, double mid)
{
    double d = mid - (fwd + aft) / 2;
    if (shell::IsZeroValue(d))
        return "Even Keel";
    return d < 0 ? "Hog" : "Sag";
}

// First trim correction (t): x is the LCF's distance forward of amidships (from the aft
// perpendicular it is LBP / 2 - LCF). Stern trim (negative) with the LCF forward of
// amidships adds weight.
double FirstTrimCorrection(TLcfType lcfType, double lbp, double lcf, double tpc, double trim, double factor)
{
    double x = lcfType == TLcfType::ltFromAftPerp ? lbp / 2 - lcf : lcf;
    double magnitude = std::fabs(x * tpc * trim * factor / lbp);
    if (trim < 0)
        return x > 0 ? magnitude : -magnitude;
    return x > 0 ? -magnitude : magnitude;
}

// Second trim correction (t), never negative; an MCT per metre is brought to per centimetre.
double SecondTrimCorrection(TMctType mctType, double lbp, double trim, double mctPlus, double mctMinus, double factor)
{
    double dm = mctPlus - mctMinus;
    if (mctType == TMctType::mtMeters)
        dm /= 100;
    return std::fabs(trim * trim * dm * factor / lbp);
}

// Density correction (t) of the displacement s read from a table made at tableDensity:
// the ship displaces density / tableDensity times the table's weight, so the correction
// is negative in water lighter than the table's and positive in heavier water.
double DensityCorrection(double tableDensity, double density, double s)
{
    return (density - tableDensity) * s / tableDensity;
}

// What a stopped step leaves on show: its computed values cleared (0 and an empty hull
// state), never the figures of inputs that are gone.
void ClearDrafts(TSurveyValues& s)
{
    s.FwdTrue = s.AftTrue = s.MidTrue = 0;
    s.Trim = 0;
    s.MeanOfMeans = s.MeanOfMeansPlus = s.MeanOfMeansMinus = 0;
    s.Hull.clear();
}

// The values an automatic survey looks up in the ship's table (typed in a manual one).
void ClearHydrostatics(TSurveyValues& s)
{
    s.Displ = s.Lcf = s.Tpc = s.TpcPort = s.TpcStbd = s.MctcPlus = s.MctcMinus = 0;
}

// The corrections from the list to the net displacement, and the deductibles' total.
void ClearCorrections(TSurveyValues& s)
{
    s.ListCor = s.FirstCor = s.SecondCor = s.DensityCor = 0;
    s.TotalDeductibles = s.CorrectedDispl = s.NetDispl = 0;
}

double Deductibles(const TSurveyValues& s)
{
    return s.FuelOil + s.DieselOil + s.LubOil + s.Sludge + s.BallastWater + s.FreshWater + s.Other;
}

void CheckOrdinal(const char* name, int value, int maxValue)
{
    if (value < 0 || value > maxValue)
        throw shell::Error("Invalid value of '" + std::string(name) + "': " + std::to_string(value));
}

shell::TXmlNode FindFirst(const shell::TXmlNode& root, const char* name)
{
    shell::TXmlNode n = root.FindNode(name);
    if (!n)
        throw shell::Error("Element '" + std::string(name) + "' not found");
    return n;
}

// The 24 values of an InitialSurvey or FinalSurvey element, from its own children.
void ReadSurvey(const shell::TXmlNode& node, TSurveyValues& s)
{
    shell::ReadFields(node, SurveyValueFields(true), s);
}

} // namespace

TSurvey::TSurvey(TProgramState state) : MState(state)
{
    if (IsManual()) {
        PerpCorrection = TPerpCorrection::pcManual;
        PathToDB = "None";
    }
}

TSurvey::~TSurvey() = default;

// ---------------------------------------------------------------------------------------
// Set-up

void TSurvey::CreateEngineFromDM()
{
    // The engine forwards its messages to whatever notifier is connected at call time.
    calc = std::make_unique<TDraftCalc>(&DM->tblHydrostatic, LBP,
                                        [this](TMessageType type, const std::string& text) {
                                            if (Notify)
                                                Notify(type, text);
                                        });
    calc->listFactor = FactorsOf(MState).ListFactor;
}

void TSurvey::TakeShipParticulars()
{
    TParticularsRow p = DM->tblParticulars.empty() ? TParticularsRow{} : DM->tblParticulars.front();
    ShipName = p.ShipName;
    LBP = p.LBP;
    LightShip = p.LightShip;
}

void TSurvey::TakeShipOptions(bool all)
{
    TOptionsRow o = DM->tblOptions.empty() ? TOptionsRow{} : DM->tblOptions.front();
    if (all) {
        CheckOrdinal("ShipShape", o.ShipShape, 1);
        CheckOrdinal("LcfType", o.LcfType, 1);
        CheckOrdinal("MctType", o.MctType, 3);
        ShipShape = static_cast<TShipShape>(o.ShipShape);
        LcfType = static_cast<TLcfType>(o.LcfType);
        MctType = static_cast<TMctType>(o.MctType);
    }
    TableDensity = o.TableDensity;
}

void TSurvey::InitNew()
{
    tblBallast.clear();
    if (IsAuto()) {
        auto dm = std::make_unique<TDM>();
        dm->FillAllTables(PathToDB);
        DM = std::move(dm);
        TakeShipParticulars();
        TakeShipOptions(true);
        for (const TShipBallastRow& tank : DM->tblballast) {
            TBallastRow row;
            row.Tank = tank.Tank;
            row.Capacity = tank.Capacity;
            tblBallast.push_back(row);
        }
        CreateEngineFromDM();
    } else {
        for (int i = 1; i <= 10; ++i) {
            TBallastRow row;
            row.Tank = "Tank No." + std::to_string(i);
            row.Capacity = 100;
            tblBallast.push_back(row);
        }
    }
    CalcBallastWeights();
}

void TSurvey::InitOpen()
{
    if (IsAuto()) {
        // PathToDB is the Data folder joined with the file's `DataBase`: a name with a
        // folder part of its own would reach outside the Data folder.
        const bool inData = PathToDB.compare(0, DataFolder.size(), DataFolder) == 0;
        ShipPathOf(inData ? PathToDB.substr(DataFolder.size()) : PathToDB, DataFolder);
        auto dm = std::make_unique<TDM>();
        dm->FillAllTables(PathToDB);
        DM = std::move(dm);
        if (MState == TProgramState::psAutoImperial) {
            // An opened imperial survey takes the ship's current particulars and options.
            TakeShipParticulars();
            TakeShipOptions(true);
        } else {
            TakeShipOptions(false);
        }
        CreateEngineFromDM();
    }
    CalcBallastWeights();
}

void TSurvey::InitOpenWithShip(const std::string& shipFileName)
{
    if (!IsAuto())
        throw shell::Error("Unknown survey");
    const std::string path = ShipPathOf(shipFileName, DataFolder);
    auto dm = std::make_unique<TDM>();
    dm->FillAllTables(path);
    DM = std::move(dm);
    PathToDB = path;
    // The ship's own particulars and options: the survey is computed with this ship's
    // table, so its length, light ship and units must be the ship's too.
    TakeShipParticulars();
    TakeShipOptions(true);
    CreateEngineFromDM();
    CalcBallastWeights();
}

// ---------------------------------------------------------------------------------------
// Ballast

void TSurvey::CalcBallastWeights()
{
    double factor = IsMetric() ? 1.0 : kCubicFeetToCubicMetres;
    double total1 = 0, total2 = 0;
    auto weight = [&](const std::optional<double>& volume, const std::optional<double>& density) -> std::optional<double> {
        if (!density || !volume)
            return std::nullopt;
        double w = *volume * factor * *density;
        if (!std::isfinite(w))
            return std::nullopt; // an overflowing product is no weight at all
        return w;
    };
    for (TBallastRow& row : tblBallast) {
        row.InitWeight = weight(row.InitVolume, row.Density);
        row.FinalWeight = weight(row.FinalVolume, row.Density);
        if (row.InitWeight)
            total1 += *row.InitWeight;
        if (row.FinalWeight)
            total2 += *row.FinalWeight;
    }
    if (std::isfinite(total1))
        Survey1.BallastWater = total1;
    if (std::isfinite(total2))
        Survey2.BallastWater = total2;
}

// ---------------------------------------------------------------------------------------
// Computation

void TSurvey::SetResults(bool finalSurvey, const TSurveyValues& s1, const TSurveyValues& s2,
                         double& constant, double& totalCargo) const
{
    if (!finalSurvey) {
        // Provisional results of the initial survey alone.
        constant = IsLoading ? s1.NetDispl - LightShip : 0;
        totalCargo = IsLoading ? 0 : s1.NetDispl - LightShip;
        return;
    }
    if (IsLoading) {
        constant = s1.NetDispl - LightShip;
        totalCargo = s2.NetDispl - s1.NetDispl;
    } else {
        constant = s2.NetDispl - LightShip;
        totalCargo = s1.NetDispl - s2.NetDispl;
    }
}

void TSurvey::CalculateAll()
{
    const TSurveyValues shown1 = Survey1, shown2 = Survey2;
    const double shownConstant = Constant, shownTotalCargo = TotalCargo;
    CalcBallastWeights();
    bool initialDone = false;
    bool initialRan = false; // the initial survey got past its inputs: the document changed
    if (IsAuto()) {
        initialDone = initialRan = CalcAutoSurvey(true);
        bool finalDone = initialDone && CalcAutoSurvey(false);
        // A survey that did not run shows nothing of earlier inputs; the final one depends
        // on the initial one through constant and cargo.
        if (!initialDone)
            ClearAutoSurvey(Survey1);
        if (!finalDone)
            ClearAutoSurvey(Survey2);
    } else {
        bool drafts1 = initialRan = CalcManualDrafts(true);
        initialDone = drafts1 && CalcManualSurvey(true);
        bool drafts2 = initialDone && CalcManualDrafts(false);
        bool finalDone = drafts2 && CalcManualSurvey(false);
        if (!drafts1)
            ClearDrafts(Survey1);
        if (!initialDone)
            ClearCorrections(Survey1);
        if (!drafts2)
            ClearDrafts(Survey2);
        if (!finalDone)
            ClearCorrections(Survey2);
    }
    // Without the initial survey there is neither constant nor cargo; without the final
    // one the initial survey has just set its provisional figures.
    if (!initialDone)
        Constant = TotalCargo = 0;
    bool changed = !(Survey1 == shown1) || !(Survey2 == shown2) || Constant != shownConstant ||
                   TotalCargo != shownTotalCargo;
    if ((initialRan || changed) && SetDirty)
        SetDirty(true);
}

void TSurvey::ClearAutoSurvey(TSurveyValues& s) const
{
    if (PerpCorrection != TPerpCorrection::pcManual)
        s.FdwCor = s.AftCor = s.MidCor = 0; // computed by the engine, not typed
    ClearDrafts(s);
    ClearHydrostatics(s);
    ClearCorrections(s);
}

bool TSurvey::CalcAutoSurvey(bool initial)
{
    TSurveyValues s = initial ? Survey1 : Survey2;
    if (s.Density == 0 || s.FwdPort == 0 || s.FwdStbd == 0 || s.AftPort == 0 || s.AftStbd == 0 ||
        s.MidPort == 0 || s.MidStbd == 0)
        return false;
    if (!calc)
        return false;
    // An LBP or table density of zero would divide by zero below: missing input.
    if (shell::IsZeroValue(LBP) || shell::IsZeroValue(TableDensity))
        return false;
    TUnitFactors f = FactorsOf(MState);

    double fwdMean = (s.FwdPort + s.FwdStbd) / 2;
    double aftMean = (s.AftPort + s.AftStbd) / 2;
    double midMean = (s.MidPort + s.MidStbd) / 2;
    switch (PerpCorrection) {
    case TPerpCorrection::pcNoDeflection:
        s.FdwCor = calc->CalcFwdCor(fwdMean, aftMean);
        s.AftCor = calc->CalcAftCor(fwdMean, aftMean);
        s.MidCor = calc->CalcMidCor(fwdMean, aftMean, midMean);
        break;
    case TPerpCorrection::pcDeflection:
        s.FdwCor = calc->CalcFwdCorHullDef(fwdMean, aftMean, midMean);
        s.AftCor = calc->CalcAftCorHullDef(fwdMean, aftMean, midMean);
        s.MidCor = calc->CalcMidCorHullDef(fwdMean, aftMean, midMean);
        break;
    case TPerpCorrection::pcManual:
        break; // as typed
    }
    // A correction the engine cannot define (zero length between the marks) is missing input.
    if (!AllFinite({s.FdwCor, s.AftCor, s.MidCor}))
        return false;
    s.FwdTrue = fwdMean + s.FdwCor;
    s.AftTrue = aftMean + s.AftCor;
    s.MidTrue = midMean + s.MidCor;
    s.Trim = s.FwdTrue - s.AftTrue;
    s.MeanOfMeans = MeanOfMeans(ShipShape, s.FwdTrue, s.AftTrue, s.MidTrue);
    s.MeanOfMeansPlus = s.MeanOfMeans + kMeanOfMeansOffset;
    s.MeanOfMeansMinus = s.MeanOfMeans - kMeanOfMeansOffset;
    s.Hull = HullState(s.FwdTrue, s.AftTrue, s.MidTrue);

    s.Displ = calc->CalcDisplacement(s.MeanOfMeans);
    s.Lcf = calc->CalcLCF(s.MeanOfMeans);
    s.Tpc = calc->CalcTPC(s.MeanOfMeans);
    if (IsListCorrection) {
        s.ListCor = calc->CalcListCor(s.MidPort, s.MidStbd);
        s.TpcPort = calc->CalcTPC(s.MidPort);
        s.TpcStbd = calc->CalcTPC(s.MidStbd);
    } else {
        s.ListCor = 0;
        s.TpcPort = 0;
        s.TpcStbd = 0;
    }
    s.FirstCor = FirstTrimCorrection(LcfType, LBP, s.Lcf, s.Tpc, s.Trim, f.FirstTrim);
    s.MctcPlus = calc->CalcMCT(s.MeanOfMeansPlus);
    s.MctcMinus = calc->CalcMCT(s.MeanOfMeansMinus);
    s.SecondCor = SecondTrimCorrection(MctType, LBP, s.Trim, s.MctcPlus, s.MctcMinus, f.SecondTrim);
    return CompleteSurvey(s, initial, TableDensity);
}

bool TSurvey::CalcManualDrafts(bool initial)
{
    TSurveyValues s = initial ? Survey1 : Survey2;
    if (s.FwdPort == 0 || s.FwdStbd == 0 || s.AftPort == 0 || s.AftStbd == 0 || s.MidPort == 0 ||
        s.MidStbd == 0)
        return false;
    s.FwdTrue = (s.FwdPort + s.FwdStbd) / 2 + s.FdwCor;
    s.AftTrue = (s.AftPort + s.AftStbd) / 2 + s.AftCor;
    s.MidTrue = (s.MidPort + s.MidStbd) / 2 + s.MidCor;
    s.Trim = s.FwdTrue - s.AftTrue;
    s.MeanOfMeans = MeanOfMeans(ShipShape, s.FwdTrue, s.AftTrue, s.MidTrue);
    s.MeanOfMeansPlus = s.MeanOfMeans + kMeanOfMeansOffset;
    s.MeanOfMeansMinus = s.MeanOfMeans - kMeanOfMeansOffset;
    s.Hull = HullState(s.FwdTrue, s.AftTrue, s.MidTrue);
    if (!AllFinite(s))
        return false;
    (initial ? Survey1 : Survey2) = s;
    return true;
}

bool TSurvey::CalcManualSurvey(bool initial)
{
    TSurveyValues s = initial ? Survey1 : Survey2;
    if (LBP == 0 || LightShip == 0 || s.Density == 0 || s.Displ == 0 || s.Tpc == 0 || s.Lcf == 0 ||
        s.MctcPlus == 0 || s.MctcMinus == 0)
        return false;
    TUnitFactors f = FactorsOf(MState);
    if (IsListCorrection) {
        if (shell::IsZeroValue(s.TpcStbd - s.TpcPort))
            s.ListCor = 0;
        else
            s.ListCor = std::fabs((s.TpcStbd - s.TpcPort) * f.ListFactor * (s.MidPort - s.MidStbd));
    } else {
        s.ListCor = 0;
        s.TpcPort = 0;
        s.TpcStbd = 0;
    }
    s.FirstCor = FirstTrimCorrection(LcfType, LBP, s.Lcf, s.Tpc, s.Trim, f.FirstTrim);
    s.SecondCor = SecondTrimCorrection(MctType, LBP, s.Trim, s.MctcPlus, s.MctcMinus, f.SecondTrim);
    return CompleteSurvey(s, initial, kStandardDensity);
}

bool TSurvey::CompleteSurvey(TSurveyValues& s, bool initial, double tableDensity)
{
    double sum = s.Displ + s.ListCor + s.FirstCor + s.SecondCor;
    s.DensityCor = DensityCorrection(tableDensity, s.Density, sum);
    s.TotalDeductibles = Deductibles(s);
    s.CorrectedDispl = s.DensityCor + sum;
    s.NetDispl = s.CorrectedDispl - s.TotalDeductibles;

    double constant = 0, totalCargo = 0;
    if (initial)
        SetResults(false, s, Survey2, constant, totalCargo);
    else
        SetResults(true, Survey1, s, constant, totalCargo);
    // Overflowing inputs must not put infinities on screen or into the file.
    if (!AllFinite(s) || !AllFinite({constant, totalCargo}))
        return false;
    (initial ? Survey1 : Survey2) = s;
    Constant = constant;
    TotalCargo = totalCargo;
    return true;
}

// ---------------------------------------------------------------------------------------
// File

std::string TSurvey::SaveVoyageToString() const
{
    shell::TXmlDocument doc;
    doc.CreateName("Kelvara");
    shell::TXmlNode root = doc.Root();

    shell::TXmlNode header = root.NodeNew("Header");
    header.WriteString("Contents", "Kelvara");
    header.WriteString("Version", shell::kProgramVersion);
    header.WriteInteger("CalcMethod", static_cast<int>(MState));

    // Voyage, InitialSurvey and FinalSurvey, then one Ballast element per row.
    shell::WriteGroupedFields(root, SurveyFields(IsMetric()), *this);
    for (const TBallastRow& row : tblBallast)
        shell::WriteFields(root.NodeNew("Ballast"), BallastFields(), row);
    return doc.SaveToString();
}

void TSurvey::SaveVoyage(const std::string& newFileName) const
{
    // The whole text is built before the file is touched; the write replaces it atomically.
    shell::WriteFileAtomically(newFileName, SaveVoyageToString());
}

void TSurvey::OpenVoyage(const std::string& newFileName)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(newFileName);
    OpenVoyage(doc);
}

void TSurvey::OpenVoyage(const shell::TXmlDocument& doc)
{
    shell::TXmlNode root = doc.RequireRoot();

    // Read everything into locals first: a failure part-way leaves this survey untouched.
    int calcMethod = FindFirst(root, "CalcMethod").ValueAsInteger();
    if (calcMethod < 1 || calcMethod > 4) // psEmpty is never a survey
        throw shell::Error("Invalid value of 'CalcMethod': " + std::to_string(calcMethod));
    // The voyage values, each from the first element of its name anywhere below the root.
    std::vector<std::pair<const shell::TField<TSurvey>*, shell::TFieldValue>> voyage;
    for (const shell::TField<TSurvey>& f : SurveyFields(true))
        if (f.Group == "Voyage" && !f.WriteOnly)
            voyage.emplace_back(&f, shell::FindFieldValue(root, f));

    // A later survey element overwrites an earlier one; none keeps the defaults.
    TSurveyValues survey1 = Survey1, survey2 = Survey2;
    for (const shell::TXmlNode& n : root.FindNodes("InitialSurvey"))
        ReadSurvey(n, survey1);
    for (const shell::TXmlNode& n : root.FindNodes("FinalSurvey"))
        ReadSurvey(n, survey2);

    std::vector<TBallastRow> ballast;
    for (const shell::TXmlNode& n : root.FindNodes("Ballast")) {
        TBallastRow row;
        shell::ReadFields(n, BallastFields(), row);
        ballast.push_back(row);
    }

    MState = static_cast<TProgramState>(calcMethod);
    for (const auto& [field, value] : voyage)
        field->Set(*this, value);
    Survey1 = survey1;
    Survey2 = survey2;
    tblBallast = std::move(ballast);
    CalcBallastWeights();
}

// ---------------------------------------------------------------------------------------
// Open

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find_first_of("/\\") != std::string::npos)
        return false;
    // "C:Ship.xml" names a file in the current folder of drive C on Windows.
    const bool drive = name.size() >= 2 && name[1] == ':' &&
                       ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return !drive;
}

std::string ShipPathOf(const std::string& dataBase, const std::string& dataFolder)
{
    if (!IsPlainFileName(dataBase))
        throw shell::Error("The survey's ship file \"" + dataBase +
                           "\" is not a file name of the Data folder: a survey reads its ship from the Data "
                           "folder only.");
    return dataFolder + dataBase;
}

namespace {

// The ship file of an automatic survey, present and a regular file: "Can't find file: "
// when it is gone, "Not a regular file: " for a folder, FIFO or device in its place (which
// is never opened: reading a FIFO would wait for a writer).
std::string ExistingShipFile(const std::string& dataBase, const std::string& dataFolder)
{
    const std::string path = ShipPathOf(dataBase, dataFolder);
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st))
        throw shell::Error("Can't find file: " + path);
    if (!std::filesystem::is_regular_file(st))
        throw shell::Error("Not a regular file: " + path);
    return path;
}

} // namespace

TSurveyHeader ReadSurveyHeader(const shell::TXmlDocument& doc)
{
    shell::TXmlNode root = doc.RequireRoot();
    TSurveyHeader h;
    h.Contents = FindFirst(root, "Contents").ValueAsString();
    h.CalcMethod = FindFirst(root, "CalcMethod").ValueAsInteger();
    h.Loading = FindFirst(root, "Loading").ValueAsBool();
    if (h.CalcMethod == 3 || h.CalcMethod == 4)
        h.DataBase = FindFirst(root, "DataBase").ValueAsString();
    return h;
}

std::unique_ptr<TSurvey> OpenSurveyDocument(const std::string& fileName, const std::string& dataFolder,
                                            TNotifier notify, TSetDirty setDirty)
{
    shell::TXmlDocument doc;
    doc.LoadFromFile(fileName);
    return OpenSurveyDocument(doc, dataFolder, std::move(notify), std::move(setDirty));
}

std::unique_ptr<TSurvey> OpenSurveyDocument(const shell::TXmlDocument& doc, const std::string& dataFolder,
                                            TNotifier notify, TSetDirty setDirty)
{
    const std::string& fileName = doc.FileName();
    TSurveyHeader h = ReadSurveyHeader(doc);
    if (h.CalcMethod == 3 || h.CalcMethod == 4)
        ExistingShipFile(h.DataBase, dataFolder);
    try {
        // Not a survey of this program, or of no kind it knows: nothing to build a form for.
        if (h.Contents != "Kelvara")
            throw shell::Error("The file is not a Kelvara survey (Contents '" + shell::ShortenedValue(h.Contents) + "')");
        if (h.CalcMethod < 1 || h.CalcMethod > 4)
            throw shell::Error("Unknown survey kind: CalcMethod " + std::to_string(h.CalcMethod));
        auto survey = std::make_unique<TSurvey>(static_cast<TProgramState>(h.CalcMethod));
        survey->DataFolder = dataFolder;
        survey->Notify = std::move(notify);
        survey->SetDirty = std::move(setDirty);
        survey->OpenVoyage(doc);
        survey->InitOpen();
        return survey;
    } catch (const std::bad_alloc&) {
        throw shell::Error("Can't load file: " + fileName, "The file is too large to open: " + fileName);
    } catch (const std::exception& e) {
        throw shell::Error("Can't load file: " + fileName, e.what());
    }
}

bool OnlyTheShipFailed(const shell::TXmlDocument& doc, const std::string& dataFolder, std::string& shipFileName)
{
    std::string dataBase;
    try {
        const TSurveyHeader h = ReadSurveyHeader(doc);
        if (h.Contents != "Kelvara" || (h.CalcMethod != 3 && h.CalcMethod != 4) || !IsPlainFileName(h.DataBase))
            return false;
        TSurvey survey(static_cast<TProgramState>(h.CalcMethod));
        survey.DataFolder = dataFolder;
        survey.OpenVoyage(doc);
        dataBase = h.DataBase;
    } catch (const std::exception&) {
        return false; // the survey itself does not read: another ship would not help
    }
    try {
        TDM ship;
        ship.FillAllTables(ExistingShipFile(dataBase, dataFolder));
    } catch (const std::exception&) {
        shipFileName = dataBase;
        return true;
    }
    return false;
}

std::unique_ptr<TSurvey> OpenSurveyWithShip(const shell::TXmlDocument& doc, const std::string& dataFolder,
                                            const std::string& shipFileName, TNotifier notify, TSetDirty setDirty)
{
    const TSurveyHeader h = ReadSurveyHeader(doc);
    auto survey = std::make_unique<TSurvey>(static_cast<TProgramState>(h.CalcMethod));
    survey->DataFolder = dataFolder;
    survey->Notify = std::move(notify);
    survey->SetDirty = std::move(setDirty);
    try {
        if (h.Contents != "Kelvara" || (h.CalcMethod != 3 && h.CalcMethod != 4))
            throw shell::Error("Unknown survey");
        survey->OpenVoyage(doc);
    } catch (const std::exception& e) {
        throw shell::Error("Can't load file: " + doc.FileName(), e.what());
    }
    const std::string shipPath = ExistingShipFile(shipFileName, dataFolder);
    try {
        survey->InitOpenWithShip(shipFileName);
    } catch (const std::exception& e) {
        throw shell::Error("Can't load file: " + shipPath, e.what());
    }
    return survey;
}

} // namespace kelvara
