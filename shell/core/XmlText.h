#pragma once
// How values become text in the suite's XML files and back, and which bytes a document
// may hold at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Float text: the fewest significant digits, from 6 up to 15, whose text reads back as
// the same double (15 where none does), scientific form outside a range, no leading zero
// before the point (".5"). A value whose six-digit text reads back is written exactly as
// it always was: "12.5", "1.00000E8". Throws shell::Error for a value that is not finite.
std::string FloatToXmlText(double value);
// The same text written at `out` (kFloatTextSize bytes of room); returns its length.
constexpr size_t kFloatTextSize = 24;
size_t FloatToXmlChars(double value, char* out);

// Text readers with the layer's rules and error texts.
double XmlTextToFloat(std::string_view text);  // "," read as "."; "Cannot convert value to float"
int XmlTextToInteger(std::string_view text);   // "$"/"0x" hex; "'%s' is not a valid integer value"
// The same for a terminated text, read without measuring it first (a document's values).
double XmlTextToFloat(const char* text);
int XmlTextToInteger(const char* text);
bool XmlTextToBool(std::string_view text);     // first character; "Cannot convert value to bool"

// The first place where the bytes are not a text an XML 1.0 document in UTF-8 may hold:
// a byte sequence that is not UTF-8, or a character XML does not allow (control characters
// other than tab, line feed and carriage return; U+FFFE, U+FFFF), written raw or as a
// character reference such as "&#0;" (when `text` is Markup). None when every character
// is allowed.
struct TXmlCharFault {
    size_t Offset = 0;   // of the offending byte or reference
    std::string What;    // "byte 0xFF is not UTF-8", "character U+0001 is not allowed"
};
// Markup: the bytes of a file, where "&#1;" is a reference. Value: a value about to be
// stored, where "&" is an ordinary character the writer escapes.
// Markup is also judged for references: an "&" must start one of the five named entities
// or a character reference (except in comments, CDATA sections and processing
// instructions). `sections`, when given, is set when the markup holds a CDATA section or
// a processing instruction other than the declaration at its start.
enum class TXmlText { Markup, Value };
std::optional<TXmlCharFault> FindXmlCharFault(std::string_view bytes, TXmlText text = TXmlText::Markup,
                                              bool* sections = nullptr);

// Whether XML 1.0 allows the character (code point) in a document.
constexpr bool IsXmlChar(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace shell
