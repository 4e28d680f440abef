/*
 * Turns field values into report values and listing text. Values that are not there become an
 * empty text.
 */
#include "FieldReport.h"

#include "shell/core/Utils.h"

namespace shell {

TReportValue ReportValueOf(const TFieldValue& value)
{
    if (IsEmpty(value))
        return TReportValue::Str("");
    if (const auto* text = std::get_if<std::string>(&value))
        return TReportValue::Str(*text);
    // Bool, int and double all become numbers here.
    return TReportValue::Num(AsDouble(value));
}

std::string ListingText(const TReportValue& value)
{
    return value.IsNumber ? FormatNumber15(value.Number) : value.Text;
}

} // namespace shell
