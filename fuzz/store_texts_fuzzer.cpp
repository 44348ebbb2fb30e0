// The records page's texts over any record: accuracyText for any two 32-bit counts, timeText
// for any double. The accuracy is "#0.00" within half a hundredth of A × 100 / (A + H), or the
// overflow or division error; the time is H:mm:ss of the whole seconds and never fails.

#include "contract.h"

#include "game/store.h"
#include "platform/errors.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

using fuzzing::expect;
using fuzzing::fail;

namespace {

// Copies each UTF-16 unit into one byte and fails on any unit of 0x80 or above, so the regex and
// strtold below see exactly the produced characters.
std::string narrow(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text) {
        expect(c < 0x80, "a text that is not ASCII");
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// The product and the sum are formed in 64 bits so the check can tell whether either leaves the
// 32-bit range. For example, A = 30, H = 10 gives P = 3000, S = 40, and the expected value 75,
// shown as "75.00".
void checkAccuracy(std::int32_t A, std::int32_t H)
{
    const std::int64_t P = std::int64_t{A} * 100;
    const std::int64_t S = std::int64_t{A} + H;
    // A value overflows when narrowing it changes it. For example, A = 30,000,000 gives P =
    // 3,000,000,000, which does not fit in 32 bits.
    const bool overflows = P != static_cast<std::int32_t>(P) || S != static_cast<std::int32_t>(S);
    std::string text;
    try {
        text = narrow(zelmo::accuracyText(A, H, u"."));
    } catch (const platform::Error &e) {
        // Overflow is tested before the zero sum. For example, A = 1, H = -1 has no overflow and S
        // = 0, so a Range error is expected. When A is 0, no error is accepted.
        if (A != 0 && overflows)
            expect(e.kind() == platform::ErrorKind::Overflow &&
                       std::strcmp(e.what(), "Integer overflow") == 0,
                   std::string("an overflow reported as ") + e.what());
        else if (A != 0 && S == 0)
            expect(e.kind() == platform::ErrorKind::Range &&
                       std::strcmp(e.what(), "Floating point division by zero") == 0,
                   std::string("a division by zero reported as ") + e.what());
        else
            fail(std::string("an error without a cause: ") + e.what());
        return;
    } catch (...) {
        fail("an exception that is no platform::Error");
    }
    // With no hits, the text must be 0.00 whatever H is, including H = 0.
    if (A == 0) {
        expect(text == "0.00", "no hits did not give 0.00: " + text);
        return;
    }
    expect(!overflows && S != 0, "no error for " + std::to_string(A) + ", " + std::to_string(H));
    static const std::regex format(R"(-?[0-9]+\.[0-9]{2})");
    expect(std::regex_match(text, format), "not #0.00: " + text);
    // The allowed error is half a hundredth plus a small relative margin. For example, A = 1, H =
    // 2 gives 33.333…, and "33.33" is 0.0033 away from it.
    const long double exact = static_cast<long double>(P) / static_cast<long double>(S);
    const long double shown = std::strtold(text.c_str(), nullptr);
    expect(std::fabs(shown - exact) <= 0.005L + 1e-9L * std::fabs(exact),
           "off by more than half a hundredth: " + text);
}

void checkTime(double days)
{
    std::string text;
    try {
        text = narrow(zelmo::timeText(days));
    } catch (...) {
        fail("timeText raised");
    }
    static const std::regex format(R"(([0-9]+):([0-5][0-9]):([0-5][0-9]))");
    std::smatch parts;
    expect(std::regex_match(text, parts, format), "not H:mm:ss: " + text);
    // The format check above runs first, so even these inputs must produce H:mm:ss.
    if (!std::isfinite(days) || days <= 0) {
        expect(text == "0:00:00", "no time did not give 0:00:00: " + text);
        return;
    }
    if (days > 1e11)
        return;
    const long double seconds = std::stold(parts[1].str()) * 3600 +
                                std::stold(parts[2].str()) * 60 + std::stold(parts[3].str());
    // Converts days to milliseconds and rounds, then floors to whole seconds. For example, 0.5
    // days gives 43,200,000 ms, which is 43,200 s, or "12:00:00".
    const long double exact =
        std::floor(std::roundl(static_cast<long double>(days) * 86400000.0L) / 1000.0L);
    expect(seconds == exact, "not the whole seconds: " + text);
}

// Reads up to sizeof(T) bytes in host byte order and pads with zeros when fewer remain, so any
// input length yields a value.
template <typename T> T take(const std::uint8_t *&data, std::size_t &size)
{
    unsigned char bytes[sizeof(T)] = {};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(bytes, data, n);
    data += n;
    size -= n;
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

} // namespace

// The first 4 bytes are A, the next 4 are H, and the next 8 are days. Missing bytes count as zero,
// and any bytes after these 16 are ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto A = take<std::int32_t>(data, size);
    const auto H = take<std::int32_t>(data, size);
    const auto days = take<double>(data, size);
    checkAccuracy(A, H);
    checkTime(days);
    return 0;
}
