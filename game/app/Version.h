#pragma once
// The version text every log and upload carries: the release name and the
// source tag, "0.14.1-release-<tag>". The tag is the first line of
// "source.dat" beside the program, so a build can say which sources it came
// from without recompiling.
#include <string>

namespace grelk {

constexpr const char* kReleaseName = "0.14.1-release";
constexpr const char* kBuildDate = "Jun 19 2014";
constexpr const char* kSourceTagFile = "source.dat";
constexpr const char* kNoSourceTag = "no-source";

// "%s-%s" of the release name and the tag.
std::string makeVersionText(const std::string& sourceTag);

// The first line of the file (a trailing carriage return dropped), or
// "no-source" when the file cannot be opened. An empty file gives "".
std::string readSourceTagFrom(const std::string& path);

// Read once from "source.dat"; later changes to the file are not seen.
const std::string& readSourceTag();

// Built once, on the first call, from readSourceTag(); the same text for the
// life of the process.
const char* getVersionString();

}  // namespace grelk
