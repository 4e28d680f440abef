/*
 * Builds the report source of a survey: the survey template in the given templates folder, the
 * ballast table as a dataset, and each template variable looked up by name as text.
 */
#include "SurveyReport.h"

#include "kelvara/core/ReportValues.h"

namespace kelvara {

shell::TReportSource SurveyReportSource(const TSurvey& survey, const std::string& templatesFolder)
{
    shell::TReportSource source;
    source.TemplateName = kSurveyTemplate;
    source.TemplatesFolder = templatesFolder;

    source.Datasets.push_back(BallastDataset(survey));

    // Holds the survey by reference, so the source may be used only while that survey exists; a
    // name ReportValue has no value for answers false.
    source.Variables = [&survey](const std::string& name, shell::TReportValue& value) {
        std::optional<std::string> text = ReportValue(survey, name);
        if (!text)
            return false;
        value = shell::TReportValue::Str(*text);
        return true;
    };
    return source;
}

} // namespace kelvara
