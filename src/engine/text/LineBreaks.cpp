#include "engine/text/LineBreaks.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// One breaker per rule set, made once (making one reads ICU's data).
icu::BreakIterator* Breaker(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
    if (U_FAILURE(status)) {
        Log::Error("text: no line breaker for {}: {}", locale, u_errorName(status));
        return nullptr;
    }
    return made.release();
}

std::vector<size_t> Breaks(icu::BreakIterator* breaker, std::string_view utf8)
{
    std::vector<size_t> out;
    if (!breaker || utf8.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (U_FAILURE(status)) return out;
    breaker->setText(text, status);
    if (U_SUCCESS(status))
        for (int32_t at = breaker->next(); at != icu::BreakIterator::DONE; at = breaker->next())
            if (at > 0 && static_cast<size_t>(at) < utf8.size()) out.push_back(static_cast<size_t>(at));
    breaker->setText(icu::UnicodeString());  // lets go of the text before it closes
    utext_close(text);
    return out;
}

}  // namespace

LineBreaks FindLineBreaks(std::string_view utf8)
{
    // Main thread only (the text layout's): the breakers keep their state.
    static icu::BreakIterator* const strict = Breaker("ja@lb=strict");
    static icu::BreakIterator* const phrases = Breaker("ja@lb=strict;lw=phrase");
    LineBreaks out;
    out.allowed = Breaks(strict, utf8);
    auto phrase = Breaks(phrases ? phrases : strict, utf8);
    // Only where the strict rules allow a break too.
    std::set_intersection(phrase.begin(), phrase.end(), out.allowed.begin(), out.allowed.end(),
                          std::back_inserter(out.phrases));
    return out;
}

}  // namespace engine
