/*
 * Scans the format once, replacing a brace pair that holds a usable index; when a check fails, the
 * brace is copied and the scan goes on one character later.
 */
#include "ui/TextFormat.h"

#include <vector>

std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> values)
{
    std::vector<std::string_view> args(values);
    std::string out;
    out.reserve(format.size());
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            // Allows one to three digits, so the index stays at 999 or below and cannot overflow.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(format[k] - '0');
                }
                if (digits && index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        // In "{{0}" the first brace is copied here and "{0}" is still filled.
        out += format[i++];
    }
    return out;
}
