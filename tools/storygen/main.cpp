// tn-storygen: the story content the app ships — the scenario files, the
// cats, the effects, the common sounds and the introduction story's media —
// and its catalogue.
//
//   tn-storygen OUTDIR MASTERDIR   writes OUTDIR/stories/<files> and OUTDIR/catalogs/stories.json
//
// The other stories' media are served by the asset server (tn-assetgen).

#include <cstdio>
#include <filesystem>
#include <string>

#include "storygen/StoryContent.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tn-storygen OUTDIR MASTERDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::string error;
    auto content = tn_tools::MakeStoryContent(argv[2], error);
    if (!error.empty()) {
        std::fprintf(stderr, "tn-storygen: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(out / "stories", ec);
    fs::create_directories(out / "catalogs", ec);
    if (ec) {
        std::fprintf(stderr, "tn-storygen: cannot make folders in %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& a : content.shipped)
        if (!a.file.empty() && !tn_tools::WriteAll(out / "stories" / a.file, a.data)) {
            std::fprintf(stderr, "tn-storygen: cannot write %s\n", a.file.c_str());
            return 1;
        }
    if (!tn_tools::WriteAll(out / "catalogs" / "stories.json", tn_tools::CatalogJson(content.shipped, "stories/"))) {
        std::fprintf(stderr, "tn-storygen: cannot write the catalogue\n");
        return 1;
    }
    return 0;
}
