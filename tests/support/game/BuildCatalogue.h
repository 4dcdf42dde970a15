#pragma once
// The asset catalogues as a test finds them in the build folder, added to the
// shared asset store.

namespace tn_test {

// The catalogue of content/assets/Android with its files read from there, and
// the shipped catalogue of the addressable scenes.
void LoadBuildCatalogue();
// The shipped catalogue of the addressable scenes (the mini-game scenes load by their addresses).
void AddSceneCatalogue();

}  // namespace tn_test
