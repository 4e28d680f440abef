#pragma once
// What the survey form shows and what the survey report asks for.
//
// Every number of a survey is displayed through a two-section format that carries its
// unit, such as "0.000 m;-0.000 m": exactly three decimals (densities four), a blank and
// the unit, a leading minus for negatives. The report variables are the texts of the
// editors exactly as displayed; the ballast rows go to the report as the dataset
// "frxDsBallast" with plain values.

#include "kelvara/core/Survey.h"

#include "shell/core/Fields.h"
#include "shell/core/ReportData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvara {

enum class TDisplayKind {
    Text,    // as typed
    Length,  // "0.000 m" / "0.000 ft"
    Weight,  // "0.000 t"
    Density, // "0.0000 t/m3"
    Tpc,     // "0.000 t/cm" / "0.000 t/in"
    Mct,     // "0.000 tm/cm" / "0.000 tft/in"
};

// The display format of a kind, e.g. "0.000 m;-0.000 m" (empty for Text).
std::string DisplayFormat(TDisplayKind kind, bool isMetric);
// Fixed-point text with the given number of decimals, rounded half away from zero on
// the value's 15 significant digits, "." as separator.
std::string FormatFixed(double value, int decimals);

// The field tables of a survey document, in the display formats of its units. One
// survey's values: the stored ones in file order, then the computed ones; editors without
// their 1 or 2, report names of the initial survey.
const shell::TFieldTable<TSurveyValues>& SurveyValueFields(bool isMetric);
// The whole document: the voyage (group "Voyage", file order), both surveys (groups
// "InitialSurvey" and "FinalSurvey", editors ending in 1 and 2, final report names in 2),
// the results and the report's "Commenced" and "Completed". The header is the writer's.
const shell::TFieldTable<TSurvey>& SurveyFields(bool isMetric);
// Ballast rows: file elements, dataset fields ("frxDsBallast") and grid columns ("col" +
// dataset field).
const shell::TFieldTable<TBallastRow>& BallastFields();

// A value as its editor shows it and the report prints it: a text as typed, a number in
// the field's display format ("-0.825 m", "1.0200 t/m3").
std::string FieldDisplayText(const shell::TFieldInfo& f, const shell::TFieldValue& v);

// What the survey's result says of the cargo, from the direction the net displacement
// took between the initial and the final survey: "Cargo loaded" or "Cargo discharged";
// empty while the final survey has not been worked out or the cargo shows as 0.000 t.
// The report variable "CargoOperation".
std::string CargoOperation(const TSurvey& survey);

// The 83 report variable names in report order (the fields' ReportOrder): the
// survey-independent names (the editors' texts and "CargoOperation"), then the initial
// survey's, then the final survey's (the same names followed by "2").
const std::vector<std::string>& ReportValueNames();
// The report variable's text; none for a name the form does not answer. The name is
// matched without regard to case.
std::optional<std::string> ReportValue(const TSurvey& survey, std::string_view name);
// The survey's ballast rows as the report's dataset "frxDsBallast" (weights calculated).
inline constexpr const char* kBallastDataset = "frxDsBallast";
shell::TReportDataset BallastDataset(const TSurvey& survey);

} // namespace kelvara
