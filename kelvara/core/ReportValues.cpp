#include "ReportValues.h"

#include "shell/core/FieldReport.h"
#include "shell/core/Rounding.h"
#include "shell/core/Utils.h"

#include <algorithm>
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

// ---------------------------------------------------------------------------------------
// Field tables

namespace {

// One value of the survey form: stored under `element` (computed when empty), shown in
// `editor` in the display format of `kind`, offered to the report as `report` at place
// `order` of its list of variables.
template <class Doc, class T>
shell::TField<Doc> Value(bool isMetric, const char* element, T Doc::*member, const char* editor, TDisplayKind kind,
                         const char* report = "", int order = 0)
{
    constexpr shell::TFieldKind fieldKind =
        std::is_same_v<T, std::string> ? shell::TFieldKind::Text : shell::TFieldKind::Float;
    shell::TField<Doc> f = shell::Field(element, fieldKind, member);
    f.Names(editor, report).Shown(UnitOf(kind, isMetric), DisplayFormat(kind, isMetric)).ListedAt(order);
    if (!*element)
        f.IsComputed();
    return f;
}

// One survey's values: the stored ones in file order, then the computed ones. Editors are
// named without the survey's 1 or 2, report names are the initial survey's, and the report
// lists a survey's values in the order given here.
shell::TFieldTable<TSurveyValues> MakeSurveyValueFields(bool isMetric)
{
    using K = TDisplayKind;
    using S = TSurveyValues;
    auto v = [isMetric](auto&&... args) { return Value<S>(isMetric, args...); };
    return {
        v("Date", &S::Date, "txtDate", K::Text),
        v("FuelOil", &S::FuelOil, "txtFuelOil", K::Weight, "FO", 27),
        v("DieselOil", &S::DieselOil, "txtDieselOil", K::Weight, "DO", 28),
        v("LubOil", &S::LubOil, "txtLubOil", K::Weight, "LO", 29),
        v("Sludge", &S::Sludge, "txtSludge", K::Weight, "Sludge", 30),
        v("FreshWater", &S::FreshWater, "txtFreshWater", K::Weight, "FW", 32),
        v("Other", &S::Other, "txtOther", K::Weight, "Other", 33),
        v("FwdDraftPort", &S::FwdPort, "txtFwdPort", K::Length, "FwdPort", 1),
        v("FwdDraftStbd", &S::FwdStbd, "txtFwdStbd", K::Length, "FwdStbd", 2),
        v("FwdPerpCorr", &S::FdwCor, "txtFdwCor", K::Length, "FwdCorrection", 3),
        v("AftDraftPort", &S::AftPort, "txtAftPort", K::Length, "AftPort", 5),
        v("AftDraftStbd", &S::AftStbd, "txtAftStbd", K::Length, "AftStbd", 6),
        v("AftPerpCorr", &S::AftCor, "txtAftCor", K::Length, "AftCorrection", 7),
        v("MidDraftPort", &S::MidPort, "txtMidPort", K::Length, "MidPort", 10),
        v("MidDraftStbd", &S::MidStbd, "txtMidStbd", K::Length, "MidStbd", 11),
        v("MidPerpCorr", &S::MidCor, "txtMidCor", K::Length, "MidCorrection", 12),
        v("Displ", &S::Displ, "txtDispl", K::Weight, "Displacement", 15),
        v("Density", &S::Density, "txtDensity", K::Density, "Density", 16),
        v("Lcf", &S::Lcf, "txtLcf", K::Length, "LCF", 17),
        v("MctPlus", &S::MctcPlus, "txtMctcPlus", K::Mct, "MCTCPlus", 19),
        v("MctMinus", &S::MctcMinus, "txtMctcMinus", K::Mct, "MCTCMinus", 20),
        v("Tpc", &S::Tpc, "txtTpc", K::Tpc, "TPC", 18),
        v("TpcPort", &S::TpcPort, "txtTpcPort", K::Tpc),
        v("TpcStbd", &S::TpcStbd, "txtTpcStbd", K::Tpc),
        v("", &S::FwdTrue, "txtFwdTrue", K::Length, "FwdCorrected", 4),
        v("", &S::AftTrue, "txtAftTrue", K::Length, "AftCorrected", 8),
        v("", &S::MidTrue, "txtMidTrue", K::Length, "MidCorrected", 13),
        v("", &S::BallastWater, "txtBallastWater", K::Weight, "BW", 31),
        v("", &S::TotalDeductibles, "txtTotalDeductibles", K::Weight, "TotalStores", 34),
        v("", &S::MeanOfMeans, "txtMeanOfMeans", K::Length, "MeanOfMeans", 14),
        v("", &S::MeanOfMeansPlus, "txtMeanOfMeansPlus", K::Length),
        v("", &S::MeanOfMeansMinus, "txtMeanOfMeansMinus", K::Length),
        v("", &S::Trim, "txtTrim", K::Length, "Trim", 9),
        v("", &S::Hull, "txtHull", K::Text, "HullDeformation", 21),
        v("", &S::ListCor, "txtListCor", K::Weight, "ListCorrection", 22),
        v("", &S::FirstCor, "txt1stCor", K::Weight, "FirstCorrection", 23),
        v("", &S::SecondCor, "txt2ndCor", K::Weight, "SecondCorrection", 24),
        v("", &S::DensityCor, "txtDensityCor", K::Weight, "DensityCorrection", 25),
        v("", &S::CorrectedDispl, "txtCorrectedDispl", K::Weight, "DisplCorrected", 26),
        v("", &S::NetDispl, "txtNetDispl", K::Weight, "NetDesplacement", 35),
    };
}

} // namespace

std::string CargoOperation(const TSurvey& survey)
{
    // Until the final survey has been worked out (its corrected displacement stays cleared
    // to 0 while it cannot run) the cargo figure is the initial survey's provisional one
    // and says nothing about what happened to the cargo.
    if (survey.Survey2.CorrectedDispl == 0)
        return "";
    // A figure that shows as zero moved no cargo the report could name.
    if (FormatFixed(survey.TotalCargo, 3) == "0.000")
        return "";
    // The total is counted in the survey's own direction: final less initial net
    // displacement when loading, initial less final when discharging. The words follow
    // what the displacements did, so a "loading" survey whose ship came out lighter says
    // the cargo was discharged.
    const bool grew = (survey.TotalCargo > 0) == survey.IsLoading;
    return grew ? "Cargo loaded" : "Cargo discharged";
}

namespace {

// The report lists the survey-independent values first (places 1 to 13), then the initial
// survey's values, then the final survey's.
constexpr int kInitialSurveyPlaces = 100;
constexpr int kFinalSurveyPlaces = 200;

shell::TFieldTable<TSurvey> MakeSurveyFields(bool isMetric)
{
    using K = shell::TFieldKind;
    using D = TSurvey;
    auto v = [isMetric](auto&&... args) { return Value<D>(isMetric, args...).In("Voyage"); };
    using V = TDisplayKind;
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
        v("ShipName", &D::ShipName, "txtShipName", V::Text, "VesselName", 2),
        v("LBP", &D::LBP, "txtLBP", V::Length, "LBP", 3),
        v("LightShip", &D::LightShip, "txtLightShip", V::Weight, "LightShip", 4),
        ordinal("ShipShape", &D::ShipShape, {"ssFinerShape", "ssBoxShape"}),
        ordinal("MctType", &D::MctType, {"mtSantimeters", "mtMeters", "mtInches", "mtFeet"}),
        ordinal("LcfType", &D::LcfType, {"ltFromAftPerp", "ltFromMidships"}),
        v("VoyageNumber", &D::VoyageNumber, "txtVoyageNumber", V::Text, "VoyageNumber", 1),
        v("LoadingPort", &D::LoadingPort, "txtLoadingPort", V::Text, "PortOfLoading", 6),
        v("DischargingPort", &D::DischargingPort, "txtDischargingPort", V::Text, "PortOfDischarge", 7),
        v("Cargo", &D::Cargo, "txtCargo", V::Text, "Cargo", 5),
        v("Remarks", &D::Remarks, "txtRemarks", V::Text, "Remarks", 12),
    };
    // The two surveys: editors end in 1 and 2; the initial survey's report names are the
    // plain ones, the final survey's end in 2.
    auto survey = [&](TSurveyValues D::*part, const char* suffix, const char* group, const char* reportSuffix,
                      int places) {
        for (auto& f : shell::Nested(part, SurveyValueFields(isMetric), suffix, group, reportSuffix)) {
            if (f.ReportOrder)
                f.ReportOrder += places;
            t.push_back(std::move(f));
        }
    };
    survey(&D::Survey1, "1", "InitialSurvey", "", kInitialSurveyPlaces);
    survey(&D::Survey2, "2", "FinalSurvey", "2", kFinalSurveyPlaces);
    t.push_back(Value<D>(isMetric, "", &D::Constant, "txtConstant", V::Weight, "Constant", 10));
    t.push_back(Value<D>(isMetric, "", &D::TotalCargo, "txtTotalCargo", V::Weight, "TotalCargo", 11));
    // The report's words for the result: whether the cargo went on board or ashore.
    auto cargoOperation = shell::Field<D>(
                              "", K::Text, [](const D& d) -> shell::TFieldValue { return CargoOperation(d); },
                              [](D&, const shell::TFieldValue&) {})
                              .Names("", "CargoOperation")
                              .ListedAt(13);
    cargoOperation.IsComputed();
    t.push_back(std::move(cargoOperation));
    // The report's start and end of the survey are the two surveys' dates.
    auto date = [](const char* report, TSurveyValues D::*part, int order) {
        return shell::Field<D>(
                   "", K::Text, [part](const D& d) -> shell::TFieldValue { return (d.*part).Date; },
                   [part](D& d, const shell::TFieldValue& v) { (d.*part).Date = shell::AsText(v); })
            .Names("", report)
            .ListedAt(order);
    };
    t.push_back(date("Commenced", &D::Survey1, 8));
    t.push_back(date("Completed", &D::Survey2, 9));
    return t;
}

} // namespace

const shell::TFieldTable<TSurveyValues>& SurveyValueFields(bool isMetric)
{
    static const shell::TFieldTable<TSurveyValues> metric = MakeSurveyValueFields(true);
    static const shell::TFieldTable<TSurveyValues> imperial = MakeSurveyValueFields(false);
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

std::string FieldDisplayText(const shell::TFieldInfo& f, const shell::TFieldValue& v)
{
    if (f.Kind == shell::TFieldKind::Text)
        return shell::AsText(v);
    return FormatFixed(shell::AsDouble(v), f.Decimals()) + " " + f.Unit;
}

// ---------------------------------------------------------------------------------------
// Report variables

const std::vector<std::string>& ReportValueNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<const shell::TFieldInfo*> listed;
        for (const shell::TField<TSurvey>& f : SurveyFields(true))
            if (f.ReportOrder > 0)
                listed.push_back(&f);
        std::stable_sort(listed.begin(), listed.end(),
                         [](const auto* a, const auto* b) { return a->ReportOrder < b->ReportOrder; });
        std::vector<std::string> l;
        for (const shell::TFieldInfo* f : listed)
            l.push_back(f->Report);
        return l;
    }();
    return names;
}

std::optional<std::string> ReportValue(const TSurvey& survey, std::string_view name)
{
    const shell::TField<TSurvey>* f = shell::ByReport(SurveyFields(survey.IsMetric()), name);
    if (!f)
        return std::nullopt;
    return FieldDisplayText(*f, f->Get(survey));
}

// ---------------------------------------------------------------------------------------
// Ballast dataset

shell::TReportDataset BallastDataset(const TSurvey& survey)
{
    // A tank without a weight (no density) prints an empty cell, not 0.
    return shell::DatasetOf(kBallastDataset, survey.tblBallast, BallastFields(), shell::TEmptyCell::Blank);
}

} // namespace kelvara
