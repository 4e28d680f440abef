#include "LashingReport.h"

#include "shell/core/Utils.h"


namespace tessaly {

shell::TReportSource LashingReportSource(const TLashingDocument& document, const std::string& templatesFolder)
{
    shell::TReportSource source;
    source.TemplateName = document.ReportTemplateName();
    source.TemplatesFolder = templatesFolder;

    shell::TReportDataset data = document.FillReportTable();
    // The templates number the rows by "RecId" where the table has no such field.
    bool hasRecId = false;
    for (const auto& f : data.Fields)
        hasRecId = hasRecId || shell::SameText(f, "RecId");
    if (!hasRecId) {
        data.Fields.push_back("RecId");
        int recId = 0;
        for (auto& row : data.Rows)
            row.push_back(shell::TReportValue::Num(++recId));
    }
    source.Datasets.push_back(std::move(data));

    source.Variables = [&document](const std::string& name, shell::TReportValue& value) {
        std::optional<shell::TReportValue> v = document.ReportValue(name);
        if (!v)
            return false;
        value = *v; // BGM with GM = 0 is the number 0, not a text
        return true;
    };
    return source;
}

} // namespace tessaly
