/*
 * Shortens big decimal numbers to a few leading digits and a unit. GetExponentialNum works on the
 * digit string, so the length of the number is not bound by an integer type; it scales and rounds
 * the leading digits, then appends the GetUnitName entry for the thousands it took off.
 */
#include "game/shell/UnitHelper.h"

#include <algorithm>
#include <regex>

namespace vorbel {

std::string InsertThousandsSeparators(const std::string& text) {
    // \B keeps a comma from appearing before the first digit: "123456" becomes "123,456". The
    // pattern is static because building a regex is costly.
    static const std::regex kThousands(R"(\B(?=(\d{3})+(?!\d)))");
    return std::regex_replace(text, kThousands, ",");
}

std::string UnitHelper::GetUnitName(int64_t i) {
    if (i < 0) return "";
    if (i < static_cast<int64_t>(UNIT_NAME.size())) return UNIT_NAME[static_cast<size_t>(i)];
    // Shifts the index so that 5 becomes 27, which reads as "AA"; 30 becomes 52, "AZ", and 31
    // becomes 53, "BA".
    int64_t k = i - 4 + 26;
    std::string letters;
    while (k > 0) {
        int64_t r = k % 26;
        if (r == 0) {
            letters += 'Z';
            // There is no zero digit, so Z stands for 26 and borrows one from the next place: 52
            // gives Z, then 51 / 26 = 1 gives A.
            k -= 1;
        } else {
            letters += static_cast<char>('A' + r - 1);
        }
        k /= 26;
    }
    std::reverse(letters.begin(), letters.end());
    return letters;
}

std::string UnitHelper::GetExponentialNum(const std::string& num, bool shortStr) {
    // Exact decimal arithmetic on the leading digits: 12.345 rounds to 12.34 (half to
    // even) as a decimal would, where a binary float would not.
    std::string digits = num;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return num;
    // Drops leading zeros but keeps the last digit, so "000" becomes "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const int64_t n = static_cast<int64_t>(digits.size());
    if (n < 5) return InsertThousandsSeparators(digits);

    const size_t taken = shortStr ? 5 : 4;
    int64_t lead = std::stoll(digits.substr(0, taken));  // read as lead / 10^(taken-1)
    // For "12345678" the long form takes lead = 1234 and e = 4, giving 12340 and the unit for 4 /
    // 3 = 1, so "12,340K".
    int64_t e = shortStr ? n - 1 : n - 4;
    // value * 100 = lead * 10^(e mod 3) * (shortStr ? 1 : 1000) * 100 / 10^(taken-1)
    int64_t numerator = lead * 100 * (shortStr ? 1 : 1000);
    for (int64_t i = 0; i < e % 3; ++i) numerator *= 10;
    int64_t denominator = 1;
    for (size_t i = 1; i < taken; ++i) denominator *= 10;
    int64_t hundredths = numerator / denominator;
    int64_t rest = numerator % denominator;
    // For "12345" in short form 1234 hundredths remain with exactly half left over; 1234 is even,
    // so it stays "12.34K".
    if (rest * 2 > denominator || (rest * 2 == denominator && hundredths % 2 == 1)) ++hundredths;

    std::string text = std::to_string(hundredths / 100);
    int64_t cents = hundredths % 100;
    if (cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        // A trailing zero is left out: 50 hundredths show as ".5".
        if (cents % 10) text += static_cast<char>('0' + cents % 10);
    }
    if (!shortStr) text = InsertThousandsSeparators(text);
    return text + GetUnitName(e / 3);
}

}  // namespace vorbel
