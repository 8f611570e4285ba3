// The whole package as a list of independent jobs, and the atomic cook into a folder.
#pragma once

#include <filesystem>

#include "common/CookContext.h"

namespace artgen {

// Writes every package file into ctx.outRoot().
void cookPackage(const CookContext& ctx);

// Cooks into a sibling folder of a_out and renames it into place, so that a_out is always either the
// previous complete package or the new complete one. Returns the process exit status.
// System files (fonts and their licences) are read under a_systemRoot.
// With a_depfile, writes the repository files the cook read as a make-style dependency file whose
// target is a_depTarget (the build's stamp), so that the build cooks again when one changes.
int cookInto(const std::filesystem::path& a_out, const std::filesystem::path& a_sourceDir, int a_threads,
             const std::filesystem::path& a_systemRoot = "/", const std::filesystem::path& a_depfile = {},
             const std::filesystem::path& a_depTarget = {});

} // namespace artgen
