/*
 * Empties the shared map before disposing, so re-entrant loads get fresh loaders.
 */
#include "ui/assets/InteriorAssetLoader.h"

void InteriorAssetLoader::Clear()
{
    auto loaders = std::move(loaderDictionary);
    loaderDictionary.clear();
    for (auto& [type, loader] : loaders) loader->Dispose();
}
