// tn-make-sounds: writes placeholder sounds.
//
//   tn-make-sounds tone OUT.wav|OUT.ogg [--hz F] [--seconds S] [--rate R] [--channels C]
//   tn-make-sounds clicks OUT [--interval I] [--hz F] [--seconds S] [--rate R] [--channels C]
//   tn-make-sounds set DIR        the app's placeholder set

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sounds/PlaceholderAudio.h"

namespace {

// Exit status 2 marks a wrong command line; main returns 1 when writing a sound fails.
int Usage()
{
    std::fprintf(stderr,
                 "usage: tn-make-sounds tone|clicks OUT [--hz F] [--seconds S] [--rate R] [--channels C] "
                 "[--interval I]\n"
                 "       tn-make-sounds set DIR\n");
    return 2;
}

// Accepts the text only if strtod consumes all of it: "440" passes, while "440Hz" leaves end on
// the H and an empty string leaves end where it began.
bool ParseNumber(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0' && end != text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    std::string_view command = argv[1];
    std::string out = argv[2];

    if (command == "set") {
        auto error = tn_tools::WritePlaceholderSet(out);
        if (!error.empty()) {
            std::fprintf(stderr, "tn-make-sounds: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (command != "tone" && command != "clicks") return Usage();

    tn_tools::SoundRecipe recipe;
    // Half a second unless --interval overrides it below. For "tone" the interval stays at 0,
    // which is what makes MakeSound choose the steady tone.
    if (command == "clicks") recipe.clickInterval = 0.5;
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string_view flag = argv[i];
        double value = 0;
        if (!ParseNumber(argv[i + 1], value)) return Usage();
        if (flag == "--hz") recipe.frequency = value;
        else if (flag == "--seconds") recipe.seconds = value;
        else if (flag == "--rate") recipe.sampleRate = static_cast<int>(value);
        else if (flag == "--channels") recipe.channels = static_cast<int>(value);
        else if (flag == "--interval" && command == "clicks") recipe.clickInterval = value;
        else return Usage();
    }
    // The loop takes flag and value in pairs and stops before a lone last argument, so "tone a.wav
    // --hz" (argc 4) gets here with one left over and is refused.
    if ((argc - 3) % 2 != 0) return Usage();
    // Rate and channels are tested after their conversion to int. The interval test is a negated
    // comparison so that NaN fails it too.
    if (recipe.seconds < 0 || recipe.seconds > 3600 || recipe.sampleRate < 8000 || recipe.sampleRate > 192000 ||
        recipe.channels < 1 || recipe.channels > 8 || (command == "clicks" && !(recipe.clickInterval > 0)))
        return Usage();

    auto error = tn_tools::WriteSound(out, tn_tools::MakeSound(recipe), recipe.sampleRate, recipe.channels);
    if (!error.empty()) {
        std::fprintf(stderr, "tn-make-sounds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
