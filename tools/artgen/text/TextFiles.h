// The package's text files: configuration, packaging descriptor, settings, string tables, credits.
#pragma once

#include <string>
#include <vector>

#include "common/CookContext.h"

namespace artgen {

// The scenes that show falling snow (the winter scenes).
const std::vector<int>& snowScenes();
// The application id: stable across runs and versions (it names the player's store and seeds the
// level modes).
inline constexpr const char* APPLICATION_ID = "com.marrowby.brindlewicks";

void cookConfig(const CookContext& ctx);
void cookDescriptor(const CookContext& ctx);
void cookSettings(const CookContext& ctx);
void cookStringTables(const CookContext& ctx);
void cookCredits(const CookContext& ctx);

// A string table as XML text (root element a_root).
std::string stringTableXml(const char* a_root, bool a_spanish);

} // namespace artgen
