#pragma once
// Pictures the saver does not show but cameras, phones and editors make (PNG, WebP, TIFF,
// HEIC/HEIF and AVIF), which create --show makes into JPEGs through libvips. Which of them
// this system reads is known only once libvips (and for HEIC and AVIF, libheif's decoders)
// has been asked, which happens the first time a file of one of these kinds is met.
#include <optional>
#include <string>
#include <vector>

namespace corvessa_pak {

class TForeignFormats {
public:
    // True when name's extension (letter case aside) is one of these kinds.
    bool Claims(const std::string& name) const;
    // "" when this system reads name's kind, else why it cannot be converted.
    std::string WhyNotConverted(const std::string& name) const;
    // The kinds this system reads, as "PNG", "WebP", "TIFF", "HEIC/HEIF", "AVIF"; an empty
    // list with the reason when libvips cannot be loaded.
    std::vector<std::string> ReadHere(std::string* whyNone = nullptr) const;

private:
    struct TReadable {
        std::vector<bool> Kinds;  // by the table's order
        std::string Failure;      // why libvips could not be asked
    };
    const TReadable& Readable() const;
    mutable std::optional<TReadable> FReadable;
};

}  // namespace corvessa_pak
