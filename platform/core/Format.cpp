#include "platform/core/Format.h"

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"

namespace {

struct Specifier {
    bool left = false;
    size_t width = 0;
    // Absent differs from zero: "%s" copies the whole string, "%.0s" none of it.
    std::optional<size_t> precision;
    char type = 0;  // lower case
};

class Formatter {
public:
    Formatter(const std::string& format, std::initializer_list<FormatArg> args)
        : FFormat(format), FArgs(args.begin(), args.end()) {}

    std::string Run()
    {
        std::string out;
        while (FPos < FFormat.size()) {
            const char c = FFormat[FPos++];
            if (c != '%')
                out += c;
            else if (Peek() == '%')
                out += FFormat[FPos++];
            else {
                const Specifier specifier = ParseSpecifier();
                out += Pad(Convert(specifier), specifier);
            }
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const
    {
        throw EConvertError("Format '" + FFormat + "' invalid or incompatible with argument");
    }

    // The '\0' at the end matches no digit, sign or dot, so the parsing code can look ahead
    // without checking bounds itself.
    char Peek() const { return FPos < FFormat.size() ? FFormat[FPos] : '\0'; }

    std::optional<size_t> Number()
    {
        if (Peek() < '0' || Peek() > '9') return std::nullopt;
        size_t n = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + static_cast<size_t>(FFormat[FPos++] - '0');
            if (n > 1u << 20) Invalid();  // a width no one means; refuse before it eats memory
        }
        return n;
    }

    Specifier ParseSpecifier()
    {
        Specifier specifier;
        if (Peek() == '-') {
            specifier.left = true;
            ++FPos;
        }
        specifier.width = Number().value_or(0);
        if (Peek() == '.') {
            ++FPos;
            // A dot without digits counts as precision 0.
            specifier.precision = Number().value_or(0);
        }
        const char type = Peek();
        // The format ended inside a specifier, as in "50%".
        if (type == '\0') Invalid();
        ++FPos;
        specifier.type = static_cast<char>(type >= 'A' && type <= 'Z' ? type + 32 : type);
        return specifier;
    }

    const TFormatArg& NextArg()
    {
        if (FNext >= FArgs.size()) Invalid();
        return FArgs[FNext++].value;
    }

    int64_t IntegerArg()
    {
        const auto* v = std::get_if<int64_t>(&NextArg());
        if (!v) Invalid();
        return *v;
    }

    // The unsigned view of a number: 32-bit values by their 32-bit pattern.
    static uint64_t Unsigned(int64_t v)
    {
        // -1 becomes 4294967295 here, while -2147483649 lies outside the range and keeps its
        // 64-bit pattern.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return static_cast<uint32_t>(static_cast<int32_t>(v));
        return static_cast<uint64_t>(v);
    }

    static std::string ZeroPad(std::string digits, const Specifier& specifier)
    {
        if (specifier.precision && digits.size() < *specifier.precision) digits.insert(0, *specifier.precision - digits.size(), '0');
        return digits;
    }

    std::string Convert(const Specifier& specifier)
    {
        switch (specifier.type) {
        case 'd': {
            const int64_t v = IntegerArg();
            // Negating as unsigned is defined even for the smallest int64_t, whose magnitude has
            // no signed counterpart.
            const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            // The sign goes on after the zero padding and is not counted in the precision: -5 with
            // "%.3d" gives "-005".
            return (v < 0 ? "-" : "") + ZeroPad(std::to_string(magnitude), specifier);
        }
        case 'u': return ZeroPad(std::to_string(Unsigned(IntegerArg())), specifier);
        case 'x': return ZeroPad(IntToHex(Unsigned(IntegerArg()), 1), specifier);
        case 's': {
            const auto* v = std::get_if<std::string>(&NextArg());
            if (!v) Invalid();
            return specifier.precision && *specifier.precision < v->size() ? v->substr(0, *specifier.precision) : *v;
        }
        default: Invalid();
        }
    }

    static std::string Pad(std::string text, const Specifier& specifier)
    {
        // Width is a minimum; longer text is never cut here.
        if (text.size() >= specifier.width) return text;
        const std::string fill(specifier.width - text.size(), ' ');
        return specifier.left ? text + fill : fill + text;
    }

    // Held by reference, so the format string must outlive the Formatter; the arguments are
    // copied.
    const std::string& FFormat;
    std::vector<FormatArg> FArgs;
    size_t FPos = 0;
    size_t FNext = 0;
};

}  // namespace

std::string Format(const std::string& format, std::initializer_list<FormatArg> args)
{
    return Formatter(format, args).Run();
}
