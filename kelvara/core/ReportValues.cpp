#include "ReportValues.h"

#include "shell/core/Rounding.h"
#include "shell/core/Utils.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace kelvara {

// ---------------------------------------------------------------------------------------
// Display formats

namespace {

const char* UnitOf(TDisplayKind kind, bool isMetric)
{
    switch (kind) {
    case TDisplayKind::Length: return isMetric ? "m" : "ft";
    case TDisplayKind::Weight: return "t";
    case TDisplayKind::Density: return "t/m3";
    case TDisplayKind::Tpc: return isMetric ? "t/cm" : "t/in";
    case TDisplayKind::Mct: return isMetric ? "tm/cm" : "tft/in";
    case TDisplayKind::Text: break;
    }
    return "";
}

int DecimalsOf(TDisplayKind kind)
{
    return kind == TDisplayKind::Density ? 4 : 3;
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    // Non-finite values are never shown: the survey keeps them out of its editors. Halves
    // are judged on the number as written, so 2.0005 shows as 2.001 although its binary
    // value lies a hair below the half.
    return shell::FixedText(value, decimals, shell::TRounding::HalfAwayFromZero, shell::THalfOf::Written);
}

std::string DisplayFormat(TDisplayKind kind, bool isMetric)
{
    if (kind == TDisplayKind::Text)
        return "";
    std::string number = "0." + std::string(static_cast<size_t>(DecimalsOf(kind)), '0') + " " + UnitOf(kind, isMetric);
    return number + ";-" + number;
}

std::string FormatDisplay(double value, TDisplayKind kind, bool isMetric)
{
    return FormatFixed(value, DecimalsOf(kind)) + " " + UnitOf(kind, isMetric);
}

// ---------------------------------------------------------------------------------------
// Editors

namespace {

// One value of a survey: its file element (empty when not stored), editor without the
// survey's 1 or 2, report name of the initial survey (empty when not offered) and member.
// Stored values first, in file order; then the computed ones.
struct TSurveyField {
    const char* Element;
    TEditorInfo Info;
    const char* Report;
    double TSurveyValues::*Number;
    std::string TSurveyValues::*Text;
};

const std::vector<TSurveyField>& SurveyFieldRows()
{
    using K = TDisplayKind;
    using S = TSurveyValues;
    static const std::vector<TSurveyField> fields = {
        {"Date", {"txtDate", K::Text}, "", nullptr, &S::Date},
        {"FuelOil", {"txtFuelOil", K::Weight}, "FO", &S::FuelOil, nullptr},
        {"DieselOil", {"txtDieselOil", K::Weight}, "DO", &S::DieselOil, nullptr},
        {"LubOil", {"txtLubOil", K::Weight}, "LO", &S::LubOil, nullptr},
        {"Sludge", {"txtSludge", K::Weight}, "Sludge", &S::Sludge, nullptr},
        {"FreshWater", {"txtFreshWater", K::Weight}, "FW", &S::FreshWater, nullptr},
        {"Other", {"txtOther", K::Weight}, "Other", &S::Other, nullptr},
        {"FwdDraftPort", {"txtFwdPort", K::Length}, "FwdPort", &S::FwdPort, nullptr},
        {"FwdDraftStbd", {"txtFwdStbd", K::Length}, "FwdStbd", &S::FwdStbd, nullptr},
        {"FwdPerpCorr", {"txtFdwCor", K::Length}, "FwdCorrection", &S::FdwCor, nullptr},
        {"AftDraftPort", {"txtAftPort", K::Length}, "AftPort", &S::AftPort, nullptr},
        {"AftDraftStbd", {"txtAftStbd", K::Length}, "AftStbd", &S::AftStbd, nullptr},
        {"AftPerpCorr", {"txtAftCor", K::Length}, "AftCorrection", &S::AftCor, nullptr},
        {"MidDraftPort", {"txtMidPort", K::Length}, "MidPort", &S::MidPort, nullptr},
        {"MidDraftStbd", {"txtMidStbd", K::Length}, "MidStbd", &S::MidStbd, nullptr},
        {"MidPerpCorr", {"txtMidCor", K::Length}, "MidCorrection", &S::MidCor, nullptr},
        {"Displ", {"txtDispl", K::Weight}, "Displacement", &S::Displ, nullptr},
        {"Density", {"txtDensity", K::Density}, "Density", &S::Density, nullptr},
        {"Lcf", {"txtLcf", K::Length}, "LCF", &S::Lcf, nullptr},
        {"MctPlus", {"txtMctcPlus", K::Mct}, "MCTCPlus", &S::MctcPlus, nullptr},
        {"MctMinus", {"txtMctcMinus", K::Mct}, "MCTCMinus", &S::MctcMinus, nullptr},
        {"Tpc", {"txtTpc", K::Tpc}, "TPC", &S::Tpc, nullptr},
        {"TpcPort", {"txtTpcPort", K::Tpc}, "", &S::TpcPort, nullptr},
        {"TpcStbd", {"txtTpcStbd", K::Tpc}, "", &S::TpcStbd, nullptr},
        {"", {"txtFwdTrue", K::Length}, "FwdCorrected", &S::FwdTrue, nullptr},
        {"", {"txtAftTrue", K::Length}, "AftCorrected", &S::AftTrue, nullptr},
        {"", {"txtMidTrue", K::Length}, "MidCorrected", &S::MidTrue, nullptr},
        {"", {"txtBallastWater", K::Weight}, "BW", &S::BallastWater, nullptr},
        {"", {"txtTotalDeductibles", K::Weight}, "TotalStores", &S::TotalDeductibles, nullptr},
        {"", {"txtMeanOfMeans", K::Length}, "MeanOfMeans", &S::MeanOfMeans, nullptr},
        {"", {"txtMeanOfMeansPlus", K::Length}, "", &S::MeanOfMeansPlus, nullptr},
        {"", {"txtMeanOfMeansMinus", K::Length}, "", &S::MeanOfMeansMinus, nullptr},
        {"", {"txtTrim", K::Length}, "Trim", &S::Trim, nullptr},
        {"", {"txtHull", K::Text}, "HullDeformation", nullptr, &S::Hull},
        {"", {"txtListCor", K::Weight}, "ListCorrection", &S::ListCor, nullptr},
        {"", {"txt1stCor", K::Weight}, "FirstCorrection", &S::FirstCor, nullptr},
        {"", {"txt2ndCor", K::Weight}, "SecondCorrection", &S::SecondCor, nullptr},
        {"", {"txtDensityCor", K::Weight}, "DensityCorrection", &S::DensityCor, nullptr},
        {"", {"txtCorrectedDispl", K::Weight}, "DisplCorrected", &S::CorrectedDispl, nullptr},
        {"", {"txtNetDispl", K::Weight}, "NetDesplacement", &S::NetDispl, nullptr},
    };
    return fields;
}

// The survey-independent editors with a member of the survey, the same way.
struct TDocumentField {
    const char* Element;
    TEditorInfo Info;
    const char* Report;
    double TSurvey::*Number;
    std::string TSurvey::*Text;
};

const std::vector<TDocumentField>& DocumentFieldRows()
{
    using K = TDisplayKind;
    static const std::vector<TDocumentField> fields = {
        {"ShipName", {"txtShipName", K::Text}, "VesselName", nullptr, &TSurvey::ShipName},
        {"LBP", {"txtLBP", K::Length}, "LBP", &TSurvey::LBP, nullptr},
        {"LightShip", {"txtLightShip", K::Weight}, "LightShip", &TSurvey::LightShip, nullptr},
        {"VoyageNumber", {"txtVoyageNumber", K::Text}, "VoyageNumber", nullptr, &TSurvey::VoyageNumber},
        {"LoadingPort", {"txtLoadingPort", K::Text}, "PortOfLoading", nullptr, &TSurvey::LoadingPort},
        {"DischargingPort", {"txtDischargingPort", K::Text}, "PortOfDischarge", nullptr, &TSurvey::DischargingPort},
        {"Cargo", {"txtCargo", K::Text}, "Cargo", nullptr, &TSurvey::Cargo},
        {"Remarks", {"txtRemarks", K::Text}, "Remarks", nullptr, &TSurvey::Remarks},
        {"", {"txtConstant", K::Weight}, "Constant", &TSurvey::Constant, nullptr},
        {"", {"txtTotalCargo", K::Weight}, "TotalCargo", &TSurvey::TotalCargo, nullptr},
    };
    return fields;
}

// A field of the table from one of the rows above.
template <class Doc, class Row>
shell::TField<Doc> FieldOf(const Row& r, bool isMetric)
{
    shell::TField<Doc> f = r.Number ? shell::Field(r.Element, shell::TFieldKind::Float, r.Number)
                                    : shell::Field(r.Element, shell::TFieldKind::Text, r.Text);
    f.Names(r.Info.Name, r.Report);
    f.Shown(UnitOf(r.Info.Kind, isMetric), DisplayFormat(r.Info.Kind, isMetric));
    if (!*r.Element)
        f.IsComputed();
    return f;
}

shell::TFieldTable<TSurvey> MakeSurveyFields(bool isMetric)
{
    using K = shell::TFieldKind;
    using D = TSurvey;
    auto row = [&](const char* element) {
        for (const TDocumentField& r : DocumentFieldRows())
            if (std::string(r.Element) == element)
                return FieldOf<D>(r, isMetric).In("Voyage");
        throw std::logic_error(element);
    };
    auto ordinal = [](const char* element, auto member, std::vector<std::string> items) {
        return shell::Field(element, K::Ordinal, member).List(std::move(items)).In("Voyage");
    };
    // The ship file is stored by its name alone; the folder is the program's data folder.
    auto dataBase = shell::Field<D>(
                        "DataBase", K::Text,
                        [](const D& d) -> shell::TFieldValue { return shell::ExtractFileName(d.PathToDB); },
                        [](D& d, const shell::TFieldValue& v) { d.PathToDB = d.DataFolder + shell::AsText(v); })
                        .In("Voyage");
    // Always written true; the program never reads it.
    auto useBallast = shell::Field<D>(
                          "UseBallastTable", K::Bool, [](const D&) -> shell::TFieldValue { return true; },
                          [](D&, const shell::TFieldValue&) {})
                          .In("Voyage");
    useBallast.WriteOnly = true;
    shell::TFieldTable<D> t = {
        dataBase,
        useBallast,
        shell::Field("Loading", K::Bool, &D::IsLoading).In("Voyage"),
        shell::Field("ListCorrection", K::Bool, &D::IsListCorrection).In("Voyage"),
        ordinal("PerpCorrection", &D::PerpCorrection, {"pcManual", "pcNoDeflection", "pcDeflection"}),
        row("ShipName"),
        row("LBP"),
        row("LightShip"),
        ordinal("ShipShape", &D::ShipShape, {"ssFinerShape", "ssBoxShape"}),
        ordinal("MctType", &D::MctType, {"mtSantimeters", "mtMeters", "mtInches", "mtFeet"}),
        ordinal("LcfType", &D::LcfType, {"ltFromAftPerp", "ltFromMidships"}),
        row("VoyageNumber"),
        row("LoadingPort"),
        row("DischargingPort"),
        row("Cargo"),
        row("Remarks"),
    };
    // The two surveys: editors end in 1 and 2; the initial survey's report names are the
    // plain ones, the final survey's end in 2.
    for (auto& f : shell::Nested(&D::Survey1, SurveyValueFields(isMetric), "1", "InitialSurvey", ""))
        t.push_back(std::move(f));
    for (auto& f : shell::Nested(&D::Survey2, SurveyValueFields(isMetric), "2", "FinalSurvey", "2"))
        t.push_back(std::move(f));
    for (const TDocumentField& r : DocumentFieldRows())
        if (!*r.Element)
            t.push_back(FieldOf<D>(r, isMetric));
    // The report's start and end of the survey are the two surveys' dates.
    auto date = [](const char* report, TSurveyValues D::*survey) {
        return shell::Field<D>(
                   "", K::Text, [survey](const D& d) -> shell::TFieldValue { return (d.*survey).Date; },
                   [survey](D& d, const shell::TFieldValue& v) { (d.*survey).Date = shell::AsText(v); })
            .Names("", report);
    };
    t.push_back(date("Commenced", &D::Survey1));
    t.push_back(date("Completed", &D::Survey2));
    return t;
}

} // namespace

const shell::TFieldTable<TSurveyValues>& SurveyValueFields(bool isMetric)
{
    static const auto make = [](bool metric) {
        shell::TFieldTable<TSurveyValues> t;
        for (const TSurveyField& r : SurveyFieldRows())
            t.push_back(FieldOf<TSurveyValues>(r, metric));
        return t;
    };
    static const shell::TFieldTable<TSurveyValues> metric = make(true);
    static const shell::TFieldTable<TSurveyValues> imperial = make(false);
    return isMetric ? metric : imperial;
}

const shell::TFieldTable<TSurvey>& SurveyFields(bool isMetric)
{
    static const shell::TFieldTable<TSurvey> metric = MakeSurveyFields(true);
    static const shell::TFieldTable<TSurvey> imperial = MakeSurveyFields(false);
    return isMetric ? metric : imperial;
}

const shell::TFieldTable<TBallastRow>& BallastFields()
{
    using K = shell::TFieldKind;
    using R = TBallastRow;
    // An emptied density or volume is stored as 0, as the grid shows no other value for it.
    auto number = [](const char* element, auto member, const char* report, const char* format) {
        return shell::Field(element, K::Float, member)
            .Names(std::string("col") + report, report)
            .Shown("", format)
            .Limits(0.0)
            .WhenMissing(0.0);
    };
    static const shell::TFieldTable<R> t = {
        shell::Field("Tank", K::Text, &R::Tank).Names("colTank", "Tank"),
        number("Capacity", &R::Capacity, "Capacity", "0.000"),
        number("Density", &R::Density, "Density", "0.0000"),
        number("Sounding", &R::InitSounding, "InitSounding", "0.000"),
        number("Volume", &R::InitVolume, "InitVolume", "0.000"),
        number("", &R::InitWeight, "InitWeight", "0.000").IsComputed(),
        number("Sounding2", &R::FinalSounding, "FinalSounding", "0.000"),
        number("Volume2", &R::FinalVolume, "FinalVolume", "0.000"),
        number("", &R::FinalWeight, "FinalWeight", "0.000").IsComputed(),
    };
    return t;
}

const std::vector<TEditorInfo>& SurveyEditors()
{
    static const std::vector<TEditorInfo> list = [] {
        std::vector<TEditorInfo> l;
        for (const TSurveyField& f : SurveyFieldRows())
            l.push_back(f.Info);
        return l;
    }();
    return list;
}

const std::vector<TEditorInfo>& DocumentEditors()
{
    static const std::vector<TEditorInfo> list = [] {
        std::vector<TEditorInfo> l;
        for (const TDocumentField& f : DocumentFieldRows())
            l.push_back(f.Info);
        return l;
    }();
    return list;
}

TEditorValue EditorValue(TSurvey& survey, std::string_view editorName)
{
    TEditorValue v;
    for (const TDocumentField& f : DocumentFieldRows())
        if (shell::SameText(editorName, f.Info.Name)) {
            v.Kind = f.Info.Kind;
            if (f.Number)
                v.Number = &(survey.*f.Number);
            else
                v.Text = &(survey.*f.Text);
            return v;
        }
    if (editorName.empty())
        return v;
    char last = editorName.back();
    if (last != '1' && last != '2')
        return v;
    std::string_view base = editorName.substr(0, editorName.size() - 1);
    TSurveyValues& s = last == '1' ? survey.Survey1 : survey.Survey2;
    for (const TSurveyField& f : SurveyFieldRows())
        if (shell::SameText(base, f.Info.Name)) {
            v.Kind = f.Info.Kind;
            if (f.Number)
                v.Number = &(s.*f.Number);
            else
                v.Text = &(s.*f.Text);
            return v;
        }
    return v;
}

namespace {

// A field's value as its editor shows it: texts as typed, numbers in the display format.
std::string FieldText(const shell::TFieldInfo& f, const shell::TFieldValue& v)
{
    if (f.Kind == shell::TFieldKind::Text)
        return shell::AsText(v);
    return FormatFixed(shell::AsDouble(v), f.Decimals()) + " " + f.Unit;
}

} // namespace

std::optional<std::string> EditorText(const TSurvey& survey, std::string_view editorName)
{
    const shell::TField<TSurvey>* f = shell::ByControl(SurveyFields(survey.IsMetric()), editorName);
    if (!f)
        return std::nullopt;
    return FieldText(*f, f->Get(survey));
}

// ---------------------------------------------------------------------------------------
// Report variables

namespace {

struct TReportName {
    const char* Variable;
    const char* Editor;
};

// Survey-independent variables: editor names given in full.
const TReportName kIndependentNames[] = {
    {"VoyageNumber", "txtVoyageNumber"},
    {"VesselName", "txtShipName"},
    {"LBP", "txtLBP"},
    {"LightShip", "txtLightShip"},
    {"Cargo", "txtCargo"},
    {"PortOfLoading", "txtLoadingPort"},
    {"PortOfDischarge", "txtDischargingPort"},
    {"Commenced", "txtDate1"},
    {"Completed", "txtDate2"},
    {"Constant", "txtConstant"},
    {"TotalCargo", "txtTotalCargo"},
    {"Remarks", "txtRemarks"},
};

// Per-survey variables: the final survey's name and editor add "2", the initial editor "1".
const TReportName kSurveyNames[] = {
    {"FwdPort", "txtFwdPort"},
    {"FwdStbd", "txtFwdStbd"},
    {"FwdCorrection", "txtFdwCor"},
    {"FwdCorrected", "txtFwdTrue"},
    {"AftPort", "txtAftPort"},
    {"AftStbd", "txtAftStbd"},
    {"AftCorrection", "txtAftCor"},
    {"AftCorrected", "txtAftTrue"},
    {"Trim", "txtTrim"},
    {"MidPort", "txtMidPort"},
    {"MidStbd", "txtMidStbd"},
    {"MidCorrection", "txtMidCor"},
    {"MidCorrected", "txtMidTrue"},
    {"MeanOfMeans", "txtMeanOfMeans"},
    {"Displacement", "txtDispl"},
    {"Density", "txtDensity"},
    {"LCF", "txtLcf"},
    {"TPC", "txtTpc"},
    {"MCTCPlus", "txtMctcPlus"},
    {"MCTCMinus", "txtMctcMinus"},
    {"HullDeformation", "txtHull"},
    {"ListCorrection", "txtListCor"},
    {"FirstCorrection", "txt1stCor"},
    {"SecondCorrection", "txt2ndCor"},
    {"DensityCorrection", "txtDensityCor"},
    {"DisplCorrected", "txtCorrectedDispl"},
    {"FO", "txtFuelOil"},
    {"DO", "txtDieselOil"},
    {"LO", "txtLubOil"},
    {"Sludge", "txtSludge"},
    {"BW", "txtBallastWater"},
    {"FW", "txtFreshWater"},
    {"Other", "txtOther"},
    {"TotalStores", "txtTotalDeductibles"},
    {"NetDesplacement", "txtNetDispl"},
};

struct TReportEntry {
    std::string Variable;
    std::string Editor;
};

const std::vector<TReportEntry>& ReportEntries()
{
    static const std::vector<TReportEntry> entries = [] {
        std::vector<TReportEntry> e;
        for (const TReportName& n : kIndependentNames)
            e.push_back({n.Variable, n.Editor});
        for (const TReportName& n : kSurveyNames)
            e.push_back({n.Variable, std::string(n.Editor) + "1"});
        for (const TReportName& n : kSurveyNames)
            e.push_back({std::string(n.Variable) + "2", std::string(n.Editor) + "2"});
        return e;
    }();
    return entries;
}

} // namespace

const std::vector<std::string>& ReportValueNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> l;
        for (const TReportEntry& e : ReportEntries())
            l.push_back(e.Variable);
        return l;
    }();
    return names;
}

std::optional<std::string> ReportEditorName(std::string_view name)
{
    for (const TReportEntry& e : ReportEntries())
        if (shell::SameText(name, e.Variable))
            return e.Editor;
    return std::nullopt;
}

std::optional<std::string> ReportValue(const TSurvey& survey, std::string_view name)
{
    const shell::TField<TSurvey>* f = shell::ByReport(SurveyFields(survey.IsMetric()), name);
    if (!f)
        return std::nullopt;
    return FieldText(*f, f->Get(survey));
}

// ---------------------------------------------------------------------------------------
// Ballast dataset

const std::vector<std::string>& BallastDatasetFields()
{
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> l;
        for (const auto& f : BallastFields())
            l.push_back(f.Report);
        return l;
    }();
    return fields;
}

std::optional<TFieldValue> BallastDatasetValue(const TBallastRow& row, std::string_view field)
{
    const shell::TField<TBallastRow>* f = shell::ByReport(BallastFields(), field);
    if (!f)
        return std::nullopt;
    const shell::TFieldValue v = f->Get(row);
    TFieldValue out;
    if (f->Kind == shell::TFieldKind::Text) {
        out.IsText = true;
        out.Text = shell::AsText(v);
    } else if (!shell::IsEmpty(v)) {
        out.Number = shell::AsDouble(v);
    }
    return out;
}

const std::vector<TBallastRow>& BallastDataset(const TSurvey& survey)
{
    return survey.tblBallast;
}

} // namespace kelvara
