#include "XmlText.h"

#include "Error.h"
#include "Rounding.h"
#include "Utils.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace shell {

namespace {

constexpr double kPowersOfTenUpTo14[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};
// The powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The six-digit integer and the point of FloatToXmlChars for a in [1e-9, 1e15), computed
// with one correctly rounded double operation, where that cannot differ from the
// extended-precision computation: the scaled value is then within 2.2e-10 of the exact
// one (and the extended one within far less), so when it lies more than a millionth from
// a half and from the ends of [1e5, 1e6), all three round alike. False for the few values
// this does not decide (halves, like 123456.5, among them).
bool SixDigitsQuickly(double a, int& point, unsigned& digits)
{
    if (!(a >= 1e-9 && a < 1e15))
        return false;
    int k = 0; // a * 10^k in [1e5, 1e6)
    if (a < 1e5)
        while (a * kPowersOfTenUpTo14[k] < 1e5)
            ++k;
    else
        while (a / kPowersOfTenUpTo14[-k] >= 1e6)
            --k;
    const double scaled = k >= 0 ? a * kPowersOfTenUpTo14[k] : a / kPowersOfTenUpTo14[-k];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (scaled < 1e5 + 1e-6 || scaled > 1e6 - 1e-6 || std::fabs(fraction - 0.5) < 1e-6)
        return false;
    point = 6 - k;
    digits = static_cast<unsigned>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

} // namespace

namespace {

// The text of `digits` (at most `count` significant digits) with the decimal point after
// the first `point` of them: the layout shared by every number of significant digits.
// Trailing zeros go while they stand behind the point; outside -1 <= point <= count + 2
// the scientific form is used; a number below 1 has no zero before the point.
size_t LayOut(bool negative, uint64_t digits, int point, int count, char* out)
{
    while (digits % 10 == 0 && point < count) {
        digits /= 10;
        --count;
    }
    int exponent = 0;
    if (point < -1 || point > count + 2) {
        exponent = point - 1;
        point = 1;
    }
    // The body: the digits, after one zero when the point is before them (point -1),
    // followed by up to two zeros when it is after them.
    char body[24];
    int length = 0;
    if (point < 0) {
        body[length++] = '0';
        point = 0;
    }
    length = static_cast<int>(std::to_chars(body + length, body + sizeof body, digits).ptr - body);
    while (length < point)
        body[length++] = '0';
    // Then the text: the point before the body, inside it where digits follow it, or
    // none; then the exponent.
    char* p = out;
    if (negative)
        *p++ = '-';
    if (point == 0)
        *p++ = '.';
    for (int i = 0; i < length; ++i) {
        if (i == point && i > 0)
            *p++ = '.';
        *p++ = body[i];
    }
    if (exponent != 0) {
        *p++ = 'E';
        p = std::to_chars(p, out + kFloatTextSize, exponent).ptr;
    }
    return static_cast<size_t>(p - out);
}

// The six-digit integer of the value and the place of its point, scaled and rounded in
// extended precision, so that the digits are those of the decimal value the user typed
// and not of its binary neighbour.
void SixDigits(double a, int& point, uint64_t& digits)
{
    unsigned six = 0;
    point = 6;
    if (!SixDigitsQuickly(a, point, six)) {
        long double v = static_cast<long double>(a);
        while (v < 100000.0L) {
            v *= 10.0L;
            --point;
        }
        while (v >= 1000000.0L) {
            v *= 0.1L;
            ++point;
        }
        six = static_cast<unsigned>(RoundToInteger(v, TRounding::HalfEven));
    }
    if (six == 1000000) {
        six /= 10;
        ++point;
    }
    digits = six;
}

// Whether digits * 10^(point - 6) reads back as a: the six-digit text then keeps the value.
// Decided with one correctly rounded operation on exact operands where the power of ten
// is an exact double, which gives the double a reader makes of the text; otherwise by the
// length of the shortest text that reads back. (Used where the 15 digits were not found
// quickly.)
bool SixDigitsReadBack(double a, int point, uint64_t digits)
{
    const int e = point - 6;
    const auto d = static_cast<double>(digits);
    if (e >= 0 && e <= 22)
        return d * kExactPowersOfTen[e] == a;
    if (e < 0 && e >= -22)
        return d / kExactPowersOfTen[-e] == a;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific).ptr;
    const char* mark = std::find(static_cast<const char*>(text), end, 'e');
    return mark - text - (mark - text > 1 ? 1 : 0) <= 6; // the digits, without the point
}

// The significant digits of `text`, a double written by to_chars in scientific form
// ("1.2345e+06"), as an integer with their count and the place of the point.
void ScientificDigits(const char* text, const char* end, uint64_t& digits, int& count, int& point)
{
    digits = 0;
    count = 0;
    const char* p = text;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') {
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            ++count;
        }
    int exponent = 0;
    if (p != end) {
        ++p;
        if (*p == '+')
            ++p;
        std::from_chars(p, end, exponent);
    }
    point = exponent + 1;
}

// x as the sum of two halves of 26 bits each (Dekker's split), so that products of halves
// are exact.
inline void Split(double x, double& high, double& low)
{
    const double c = 134217729.0 * x; // 2^27 + 1
    high = c - (c - x);
    low = x - high;
}

// The value's 15 significant digits (rounded, halves to even) and the place of the point,
// for a value of about 10^(point - 1) between 1e-8 and 1e15. The scaled value is found
// exactly, as a double and the error of its rounding (Dekker's product), so the digits
// are those of the exact value unless it lies within a millionth of a half, where this
// gives up (as it does outside that range).
bool FifteenDigitsQuickly(double a, int& point, uint64_t& digits)
{
    double high = 0;
    double low = 0;
    auto scale = [&](int k) {
        if (k < 0 || k > 22)
            return false;
        const double p = kExactPowersOfTen[k];
        high = a * p;
        double ah = 0, al = 0, ph = 0, pl = 0;
        Split(a, ah, al);
        Split(p, ph, pl);
        low = ((ah * ph - high) + ah * pl + al * ph) + al * pl;
        return true;
    };
    int k = 15 - point;
    if (!scale(k))
        return false;
    if (high < 1e14) {
        if (!scale(++k))
            return false;
    } else if (high >= 1e15) {
        if (!scale(--k))
            return false;
    }
    if (high < 1e14 || high >= 1e15)
        return false;
    auto whole = static_cast<uint64_t>(high);
    double fraction = (high - static_cast<double>(whole)) + low;
    if (fraction < 0) {
        --whole;
        fraction += 1;
    }
    if (fraction > 0.499999 && fraction < 0.500001)
        return false;
    digits = whole + (fraction > 0.5 ? 1 : 0);
    point = 15 - k;
    if (digits == 1000000000000000ull) {
        digits /= 10;
        ++point;
    }
    return true;
}

// Whether digits * 10^(point - count) reads back as a, decided as SixDigitsReadBack does;
// none where the power of ten is not an exact double.
std::optional<bool> ReadsBack(double a, uint64_t digits, int point, int count)
{
    const int e = point - count;
    const auto d = static_cast<double>(digits);
    if (e >= 0 && e <= 22)
        return d * kExactPowersOfTen[e] == a;
    if (e < 0 && e >= -22)
        return d / kExactPowersOfTen[-e] == a;
    return std::nullopt;
}

} // namespace

namespace {

// The fewest of `count` digits, no fewer than six, that give the same number: 15 digits
// that do not read back as the value are written as the double they do read back as would
// be (the shortest text of a double is its 15 digits without their trailing zeros).
void DropTrailingZeros(uint64_t& digits, int& count)
{
    while (count > 6 && digits % 10 == 0) {
        digits /= 10;
        --count;
    }
}

} // namespace

size_t FloatToXmlChars(double value, char* out)
{
    if (!std::isfinite(value))
        throw Error("Cannot store a value that is not a finite number.");
    if (value == 0) {
        out[0] = '0'; // -0.0 too
        return 1;
    }
    const bool negative = value < 0;
    const double a = std::fabs(value);
    // Nearly always decided by the value's 15 digits: where their text reads back as the
    // value, its last digit that is not zero ends the fewest that do (no two texts of 15
    // digits read back as one double, and a shorter text is one of them with zeros
    // appended), and where the fewest are six or less, the six-digit text is the one
    // files have always had; where it does not, 15 it is.
    const int binaryExponent = static_cast<int>((std::bit_cast<uint64_t>(a) >> 52) & 0x7FF) - 1023;
    int point = ((binaryExponent * 78913) >> 18) + 1; // 78913 / 2^18 is log10(2): 10^point > a, or nearly
    uint64_t digits = 0;
    if (FifteenDigitsQuickly(a, point, digits)) {
        if (const std::optional<bool> back = ReadsBack(a, digits, point, 15)) {
            // Where the 15 digits do not read back as the value, they are still written
            // without their trailing zeros: the text is then the one the double they read
            // back as is written with, so a file saved again keeps its bytes.
            int count = 15;
            DropTrailingZeros(digits, count);
            return LayOut(negative, digits, point, count, out);
        }
    }
    // Six significant digits, as every value typed with no more of them has always been
    // written: such files keep their bytes.
    point = 6;
    SixDigits(a, point, digits);
    if (SixDigitsReadBack(a, point, digits))
        return LayOut(negative, digits, point, 6, out);
    // More digits: the fewest, up to 15, whose text reads back as the value, so that what
    // was typed is what is kept. The shortest text that reads back gives their number.
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific).ptr;
    int count = 0;
    ScientificDigits(text, end, digits, count, point);
    const bool powerOfTwo = (std::bit_cast<uint64_t>(a) & 0xFFFFFFFFFFFFFull) == 0;
    if (count > 15) {
        // No text of up to 15 digits reads back: the value rounded to 15 (halves to even).
        // The shortest digits round as the value itself unless they end in exactly a half
        // (the value may lie on either side of it) or the value is a power of two (see
        // below); near the largest double the text is checked too.
        const uint64_t scale = count == 16 ? 10 : 100;
        const uint64_t rest = digits % scale;
        if (rest != scale / 2 && !powerOfTwo && point < 309) {
            digits = digits / scale + (rest > scale / 2 ? 1 : 0);
            if (digits == 1000000000000000ull) {
                digits /= 10;
                ++point;
            }
            int fifteen = 15;
            DropTrailingZeros(digits, fifteen);
            return LayOut(negative, digits, point, fifteen, out);
        }
        end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, 14).ptr;
        ScientificDigits(text, end, digits, count, point);
        if (point >= 309) {
            // Next to the largest double, rounding up may give a text beyond it, which no
            // reader takes: the digit below is the one that reads back.
            double back = 0;
            if (std::from_chars(text, end, back).ec != std::errc())
                --digits;
        }
        int fifteen = 15;
        DropTrailingZeros(digits, fifteen);
        return LayOut(negative, digits, point, fifteen, out);
    }
    while (count < 6) { // cannot happen where six digits did not read back; kept safe
        digits *= 10;
        ++count;
    }
    if (powerOfTwo) {
        // A power of two, where the doubles below are closer together than those above: the
        // shortest text may then lie on the far side of the value from the nearest text of
        // as many digits, which does not read back. The nearest text of each length decides.
        for (; count < 15; ++count) {
            end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, count - 1).ptr;
            double back = 0;
            std::from_chars(text, end, back);
            if (back == a)
                break;
        }
        end = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, count - 1).ptr;
        int rounded = 0;
        ScientificDigits(text, end, digits, rounded, point);
    }
    return LayOut(negative, digits, point, count, out);
}

std::string FloatToXmlText(double value)
{
    char text[kFloatTextSize];
    return std::string(text, FloatToXmlChars(value, text));
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal, "-12.345" (a sign, digits, a point, digits; 15 digits at most, nothing
// around it), by far the common text in our files, read in one pass: the digits and the
// power of ten are both exact doubles, so one division gives the correctly rounded value.
// None for any other text, which the full reader judges.
std::optional<double> PlainDecimal(std::string_view t)
{
    const char* p = t.data();
    const char* const end = p + t.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    const char* const first = p;
    uint64_t digits = 0; // wraps past 19 digits, but those are refused below
    while (p != end && IsDigit(*p))
        digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    size_t count = static_cast<size_t>(p - first);
    size_t fraction = 0;
    if (p != end && *p == '.') {
        const char* const point = ++p;
        while (p != end && IsDigit(*p))
            digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
        fraction = static_cast<size_t>(p - point);
        count += fraction;
    }
    if (p != end || count == 0 || count > 15)
        return std::nullopt;
    const double value = static_cast<double>(digits) / kPowersOfTen[fraction];
    return negative ? -value : value;
}

// The same for a terminated text.
std::optional<double> PlainDecimal(const char* p)
{
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    const char* const first = p;
    uint64_t digits = 0; // wraps past 19 digits, but those are refused below
    while (IsDigit(*p))
        digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    size_t count = static_cast<size_t>(p - first);
    size_t fraction = 0;
    if (*p == '.') {
        const char* const point = ++p;
        while (IsDigit(*p))
            digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
        fraction = static_cast<size_t>(p - point);
        count += fraction;
    }
    if (*p != '\0' || count == 0 || count > 15)
        return std::nullopt;
    const double value = static_cast<double>(digits) / kPowersOfTen[fraction];
    return negative ? -value : value;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

double XmlTextToFloat(std::string_view text)
{
    static const char* const message = "Cannot convert value to float";
    if (const std::optional<double> plain = PlainDecimal(text))
        return *plain;
    // Hand-edited files are indented, so surrounding blanks and line breaks are allowed.
    std::string_view t = TrimView(text);
    char local[64];
    std::string heap;
    if (t.find(',') != std::string_view::npos) {
        // "," is read as ".", whatever the regional settings of the machine that wrote it.
        char* copy = local;
        if (t.size() > sizeof local) {
            heap.assign(t);
            copy = heap.data();
        } else {
            std::memcpy(local, t.data(), t.size());
        }
        for (size_t k = 0; k < t.size(); ++k)
            if (copy[k] == ',')
                copy[k] = '.';
        t = std::string_view(copy, t.size());
    }
    if (const std::optional<double> plain = PlainDecimal(t))
        return *plain;
    // Longer mantissas and exponents: checked here, converted by the library.
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t mantissaDigits = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i)
        ++mantissaDigits;
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && IsDigit(t[i]); ++i)
            ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        throw Error(message);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            throw Error(message);
    }
    if (i != t.size())
        throw Error(message);
    // The sign is handled here: from_chars takes no leading "+".
    double result = 0;
    auto [ptr, ec] = std::from_chars(t.data() + start, t.data() + t.size(), result);
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is a value no file of ours can hold.
        std::string copy(t.substr(start));
        result = std::strtod(copy.c_str(), nullptr);
    } else if (ec != std::errc() || ptr != t.data() + t.size()) {
        throw Error(message);
    }
    if (!std::isfinite(result))
        throw Error(message);
    return negative ? -result : result;
}

double XmlTextToFloat(const char* text)
{
    if (const std::optional<double> plain = PlainDecimal(text))
        return *plain;
    return XmlTextToFloat(std::string_view(text));
}

int XmlTextToInteger(const char* text)
{
    // A sign and up to nine decimal digits, as in the reader below.
    const char* p = text + (*text == '-' || *text == '+');
    int value = 0;
    const char* const first = p;
    while (IsDigit(*p) && p - first < 9)
        value = value * 10 + (*p++ - '0');
    if (*p == '\0' && p != first)
        return *text == '-' ? -value : value;
    return XmlTextToInteger(std::string_view(text));
}

int XmlTextToInteger(std::string_view text)
{
    // A sign and up to nine decimal digits, by far the common text, cannot overflow.
    if (const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+'); text.size() > sign &&
                                                                                  text.size() - sign <= 9) {
        int value = 0;
        size_t k = sign;
        for (; k < text.size() && IsDigit(text[k]); ++k)
            value = value * 10 + (text[k] - '0');
        if (k == text.size())
            return text[0] == '-' ? -value : value;
    }
    auto fail = [&]() -> Error {
        return Error("'" + ShortenedValue(text) + "' is not a valid integer value");
    };
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        throw fail();
    long long value = 0;
    for (; i < text.size(); ++i) {
        int d = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (d < 0)
            throw fail();
        value = value * base + d;
        if (value > 0x100000000LL)
            throw fail();
    }
    if (negative)
        value = -value;
    if (base == 16 && !negative && value > 0x7FFFFFFFLL && value <= 0xFFFFFFFFLL)
        value -= 0x100000000LL; // "$FFFFFFFF" is -1, as a 32-bit pattern
    if (value < INT32_MIN || value > INT32_MAX)
        throw fail();
    return static_cast<int>(value);
}

bool XmlTextToBool(std::string_view text)
{
    std::string_view s = TrimView(text);
    if (!s.empty()) {
        switch (s[0]) {
        case '0': case 'f': case 'F': case 'n': case 'N':
            return false;
        case '1': case 't': case 'T': case 'y': case 'Y':
            return true;
        default:
            break;
        }
    }
    throw Error("Cannot convert value to bool");
}

// ---------------------------------------------------------------------------------------
// Characters a document may hold

namespace {

std::string Hex(unsigned long value, int digits)
{
    return FormatC("%0*lX", digits, value);
}

// Length of the UTF-8 sequence at p (at most `left` bytes) and its code point; 0 when the
// bytes are no well-formed UTF-8 (overlong forms and surrogates included).
size_t DecodeUtf8(const unsigned char* p, size_t left, unsigned long& c)
{
    const unsigned char b = p[0];
    auto cont = [&](size_t k) { return k < left && (p[k] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF) {
        if (!cont(1))
            return 0;
        c = ((b & 0x1FUL) << 6) | (p[1] & 0x3FUL);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        c = ((b & 0x0FUL) << 12) | ((p[1] & 0x3FUL) << 6) | (p[2] & 0x3FUL);
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3))
            return 0;
        c = ((b & 0x07UL) << 18) | ((p[1] & 0x3FUL) << 12) | ((p[2] & 0x3FUL) << 6) | (p[3] & 0x3FUL);
        if (c < 0x10000 || c > 0x10FFFF)
            return 0;
        return 4;
    }
    return 0;
}

// A byte that needs a closer look: not ASCII, a control character other than tab, line
// feed and carriage return, or, in markup, an "&", which must start a reference, and the
// "<" of "<?" or "<!" (a processing instruction, comment, CDATA section or declaration).
inline bool NeedsLook(const unsigned char* p, size_t i, size_t n, bool markup)
{
    const unsigned char c = p[i];
    return c >= 0x80 || (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) ||
           (markup && (c == '&' || (c == '<' && i + 1 < n && (p[i + 1] == '?' || p[i + 1] == '!'))));
}

// Bit k set when byte k of the 16 at p needs a closer look; reads 17 bytes (the byte after
// a "<" tells a "<?" or "<!"). With SSE2 (every x86-64) the 16 bytes are judged at once;
// as signed bytes, everything from 0x80 up is below 0x20 too.
#if defined(__SSE2__)
inline unsigned LookMask(const unsigned char* p, bool references)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    const __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(0x9)),
                                                      _mm_cmpeq_epi8(v, _mm_set1_epi8(0xA))),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8(0xD)));
    __m128i look = _mm_andnot_si128(allowed, low);
    if (references) {
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i markupStart =
            _mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')),
                          _mm_or_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8('?')), _mm_cmpeq_epi8(next, _mm_set1_epi8('!'))));
        look = _mm_or_si128(look, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), markupStart));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(look));
}
#else
inline unsigned LookMask(const unsigned char* p, bool references)
{
    unsigned mask = 0;
    for (unsigned k = 0; k < 16; ++k)
        mask |= static_cast<unsigned>(NeedsLook(p, k, 17, references)) << k;
    return mask;
}
#endif

// The first byte from `i` on that needs a look; n when there is none.
size_t SkipPlainScalar(const unsigned char* p, size_t i, size_t n, bool references)
{
    // Plain text is passed over 16 bytes at a time, straight to the next byte that needs
    // a look.
    while (n - i >= 17) {
        const unsigned mask = LookMask(p + i, references);
        if (mask != 0)
            return i + static_cast<size_t>(std::countr_zero(mask));
        i += 16;
    }
    while (i < n && !NeedsLook(p, i, n, references))
        ++i;
    return i;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same 32 bytes at a time, on processors with AVX2 (chosen when the program runs):
// a document is judged in full before it is parsed, so this pass is on every open. Stops
// at the first byte that needs a look, or where fewer than 33 bytes are left.
__attribute__((target("avx2"))) size_t SkipPlainAvx2(const unsigned char* p, size_t i, size_t n, bool references)
{
    const __m256i space = _mm256_set1_epi8(0x20);
    const __m256i tab = _mm256_set1_epi8(0x9);
    const __m256i lineFeed = _mm256_set1_epi8(0xA);
    const __m256i carriageReturn = _mm256_set1_epi8(0xD);
    const __m256i ampersand = _mm256_set1_epi8('&');
    const __m256i less = _mm256_set1_epi8('<');
    const __m256i question = _mm256_set1_epi8('?');
    const __m256i exclamation = _mm256_set1_epi8('!');
    const __m256i referencesToo = _mm256_set1_epi8(references ? -1 : 0);
    while (n - i >= 33) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 1));
        // As signed bytes, everything from 0x80 up is below 0x20 too.
        const __m256i low = _mm256_cmpgt_epi8(space, v);
        const __m256i allowed = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, tab), _mm256_cmpeq_epi8(v, lineFeed)),
            _mm256_cmpeq_epi8(v, carriageReturn));
        const __m256i markupStart = _mm256_and_si256(
            _mm256_cmpeq_epi8(v, less), _mm256_or_si256(_mm256_cmpeq_epi8(next, question), _mm256_cmpeq_epi8(next, exclamation)));
        const __m256i reference =
            _mm256_and_si256(referencesToo, _mm256_or_si256(_mm256_cmpeq_epi8(v, ampersand), markupStart));
        const __m256i look = _mm256_or_si256(_mm256_andnot_si256(allowed, low), reference);
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(look));
        if (mask != 0 && references && n - i >= 37 &&
            (mask & static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, ampersand))))) {
            // "&amp;", "&lt;" and "&gt;", the references our own files hold, are judged
            // here without leaving the loop; any other "&" is the caller's.
            const __m256i at2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 2));
            const __m256i at3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 3));
            const __m256i at4 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 4));
            const __m256i semicolon = _mm256_set1_epi8(';');
            const __m256i amp = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpeq_epi8(next, _mm256_set1_epi8('a')), _mm256_cmpeq_epi8(at2, _mm256_set1_epi8('m'))),
                _mm256_and_si256(_mm256_cmpeq_epi8(at3, _mm256_set1_epi8('p')), _mm256_cmpeq_epi8(at4, semicolon)));
            const __m256i ltGt = _mm256_and_si256(
                _mm256_or_si256(_mm256_cmpeq_epi8(next, _mm256_set1_epi8('l')), _mm256_cmpeq_epi8(next, _mm256_set1_epi8('g'))),
                _mm256_and_si256(_mm256_cmpeq_epi8(at2, _mm256_set1_epi8('t')), _mm256_cmpeq_epi8(at3, semicolon)));
            const __m256i known = _mm256_and_si256(_mm256_cmpeq_epi8(v, ampersand), _mm256_or_si256(amp, ltGt));
            mask &= ~static_cast<unsigned>(_mm256_movemask_epi8(known));
        }
        if (mask != 0)
            return i + static_cast<size_t>(std::countr_zero(mask));
        i += 32;
    }
    return i; // the last bytes are the caller's (no SSE code may run before the return)
}

// Whether the processor and the system support AVX2, asked once, on the first document
// judged (the compiler's own test would run its detection whenever a program starts).
bool HasAvx2()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_OSXSAVE) || !(ecx & bit_AVX))
        return false;
    unsigned xcrLow = 0, xcrHigh = 0;
    __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
    if ((xcrLow & 0x6) != 0x6) // the system saves the XMM and YMM registers
        return false;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_AVX2);
}

size_t SkipPlain(const unsigned char* p, size_t i, size_t n, bool references)
{
    static const bool avx2 = HasAvx2();
    if (avx2) {
        i = SkipPlainAvx2(p, i, n, references);
        if (n - i >= 33)
            return i;
    }
    return SkipPlainScalar(p, i, n, references);
}
#else
size_t SkipPlain(const unsigned char* p, size_t i, size_t n, bool references)
{
    return SkipPlainScalar(p, i, n, references);
}
#endif

bool IsNameByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || c >= 0x80;
}

// The reference starting at the "&" at `start`: one of the five named entities, or a
// character reference ("&#65;", "&#x41;") to a character XML allows; anything else is a
// fault. Sets `end` past the reference (past the "&" for a fault).
std::optional<TXmlCharFault> CheckReference(std::string_view bytes, size_t start, size_t& end)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    end = start + 1;
    size_t i = start + 1;
    if (i < n && p[i] == '#') {
        ++i;
        int base = 10;
        if (i < n && (p[i] == 'x' || p[i] == 'X')) {
            base = 16;
            ++i;
        }
        unsigned long value = 0;
        size_t digits = 0;
        for (; i < n; ++i, ++digits) {
            const int d = base == 16 ? HexValue(static_cast<char>(p[i])) : (IsDigit(static_cast<char>(p[i])) ? p[i] - '0' : -1);
            if (d < 0)
                break;
            if (value <= 0x10FFFF)
                value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
        }
        const std::string_view reference = bytes.substr(start, i + 1 - start);
        if (i >= n || p[i] != ';')
            return TXmlCharFault{start, "\"&\" that starts no reference"};
        if (digits == 0)
            return TXmlCharFault{start, "character reference " + std::string(reference) + " without digits"};
        end = i + 1;
        if (IsXmlChar(value))
            return std::nullopt;
        return TXmlCharFault{start, "character reference " + std::string(reference) + " is not allowed"};
    }
    while (i < n && i - start <= 32 && IsNameByte(p[i]))
        ++i;
    if (i == start + 1 || i >= n || p[i] != ';')
        return TXmlCharFault{start, "\"&\" that starts no reference"};
    const std::string_view name = bytes.substr(start + 1, i - start - 1);
    if (name != "amp" && name != "lt" && name != "gt" && name != "apos" && name != "quot")
        return TXmlCharFault{start, "unknown entity &" + std::string(name) + ";"};
    end = i + 1;
    return std::nullopt;
}

// The end of the section starting at the "<" at `at` (the end of the text when it is
// never closed): a comment, CDATA section, processing instruction or the document type
// declaration, where an "&" is an ordinary character. npos when no section starts there.
size_t LiteralSectionEnd(std::string_view bytes, size_t at)
{
    const std::string_view rest = bytes.substr(at);
    auto past = [&](std::string_view closing, size_t from) {
        const size_t found = bytes.find(closing, at + from);
        return found == std::string_view::npos ? bytes.size() : found + closing.size();
    };
    if (rest.starts_with("<!--"))
        return past("-->", 4);
    if (rest.starts_with("<![CDATA["))
        return past("]]>", 9);
    if (rest.starts_with("<?"))
        return past("?>", 2);
    if (rest.starts_with("<!")) {
        // A document type declaration; its internal subset ends in "]" and ">".
        const size_t close = bytes.find_first_of("[>", at + 2);
        if (close == std::string_view::npos)
            return bytes.size();
        if (bytes[close] == '>')
            return close + 1;
        const size_t bracket = bytes.find(']', close);
        const size_t gt = bracket == std::string_view::npos ? bracket : bytes.find('>', bracket);
        return gt == std::string_view::npos ? bytes.size() : gt + 1;
    }
    return std::string_view::npos;
}

} // namespace

std::optional<TXmlCharFault> FindXmlCharFault(std::string_view bytes, TXmlText text, bool* sections)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    // In markup the scan stops at every "<?" and "<!", so it meets each section where an
    // "&" is literal before any "&" inside it; `literalEnd` is the end of the last one met.
    size_t literalEnd = 0;
    size_t i = 0;
    while (true) {
        i = SkipPlain(p, i, n, text == TXmlText::Markup);
        if (i >= n)
            break;
        const unsigned char b = p[i];
        if (b == '<') { // "<?" or "<!" in markup
            if (i >= literalEnd)
                if (const size_t end = LiteralSectionEnd(bytes, i); end != std::string_view::npos)
                    literalEnd = end;
            const std::string_view rest = bytes.substr(i);
            const bool declaration = i == bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF") && rest.starts_with("<?xml");
            if (sections && ((rest.starts_with("<?") && !declaration) || rest.starts_with("<![CDATA[")))
                *sections = true;
            ++i;
            continue;
        }
        if (b == '&') {
            if (text == TXmlText::Value || i < literalEnd) {
                ++i;
                continue;
            }
            size_t next = i + 1;
            if (std::optional<TXmlCharFault> fault = CheckReference(bytes, i, next))
                return fault;
            i = next;
            continue;
        }
        if (b < 0x80)
            return TXmlCharFault{i, "character U+" + Hex(b, 4) + " is not allowed"};
        unsigned long c = 0;
        const size_t length = DecodeUtf8(p + i, n - i, c);
        if (length == 0)
            return TXmlCharFault{i, "byte 0x" + Hex(b, 2) + " is not UTF-8"};
        if (!IsXmlChar(c))
            return TXmlCharFault{i, "character U+" + Hex(c, 4) + " is not allowed"};
        i += length;
    }
    return std::nullopt;
}

} // namespace shell
