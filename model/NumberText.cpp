/*
 * The general and fixed forms and reals come from the scopelet functions. Unsigned numbers are
 * read here with std::from_chars, which takes no locale.
 */
#include "NumberText.h"

#include "NumberFormat.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace qem {

namespace {

using scopelet::isBlank;

} // namespace

std::string formatGeneral(double value, int significant)
{
    return scopelet::formatReal(value, significant);
}

std::string formatFixed(double value, int decimals)
{
    return scopelet::formatFixed(value, decimals);
}

float parseReal(std::string_view text)
{
    return scopelet::toFloat(scopelet::parseReal(std::string(text)));
}

std::uint32_t parseUnsigned(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t value = 0;
    // The value is read into 64 bits, so 32-bit overflow is caught instead of wrapped. from_chars
    // takes no sign, which is why the sign is handled above: "-0" gives 0, while "-5" and
    // "4294967296" give UINT32_MAX.
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // Nothing was read, as in "abc", "-" or "+ 5".
    if (result.ptr == text.data() + i)
        return 0;
    constexpr auto kMax = std::numeric_limits<std::uint32_t>::max();
    if (result.ec == std::errc::result_out_of_range || value > kMax || (negative && value != 0))
        return kMax;
    return static_cast<std::uint32_t>(value);
}

} // namespace qem
