#pragma once
// Finds the face file for a family, weight and slant through fontconfig, as the original
// system's font mapper picks the nearest installed face for a logical font.
#include <cstdint>
#include <memory>
#include <string>

struct TFaceMatch {
    std::string File;
    int32_t Index = 0;             // face index inside a collection file
    bool SynthesiseBold = false;   // bold was asked for but the face is not bold
    bool SynthesiseItalic = false; // italic was asked for but the face is upright
};

class TFontMatcher {
public:
    // Loads fontconfig's configuration as it stands now; raises Exception when it cannot.
    TFontMatcher();
    ~TFontMatcher();
    TFontMatcher(const TFontMatcher&) = delete;
    TFontMatcher& operator=(const TFontMatcher&) = delete;

    // The closest scalable face; families the machine lacks fall back to its sans face
    // (fontconfig's aliases also map "Arial" to a metric-compatible family). Raises Exception
    // only when no scalable face is installed at all.
    TFaceMatch Match(const std::string& family, bool bold, bool italic) const;
private:
    struct Config;
    std::unique_ptr<Config> FConfig;
};
