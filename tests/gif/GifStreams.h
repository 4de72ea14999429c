#pragma once
// Building blocks for hand-made GIF streams in tests, and readers for what a load produced.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace GIFImage {
class TGIFImage;
class TGIFFrame;
}  // namespace GIFImage

namespace gif_test {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts);
Bytes Text(const std::string& text);

// Codes packed least significant bit first, each with its own width: {code, width}.
Bytes PackCodes(const std::vector<std::pair<int, int>>& codes);
// The data as sub-blocks of the given lengths (the last one repeated as needed; 255 when
// none are given), then the zero-length terminator.
Bytes SubBlocks(const Bytes& data, std::vector<size_t> lengths = {});
// Image data: the minimum code size, then the packed codes as sub-blocks (see SubBlocks).
Bytes ImageData(int minimumCodeSize, const Bytes& packedCodes, std::vector<size_t> lengths = {});
// Image data for the given indices: the minimum code size, then a clear code and one
// literal code per index, each at the width the decoder expects by then, then the end code.
Bytes LiteralImageData(int minimumCodeSize, const std::vector<int>& indices, std::vector<size_t> lengths = {});

// Header and logical screen descriptor without a global table.
Bytes Head(const char* version, int width, int height);
// An image descriptor at (left, top) without a local table, and its data holding indices.
Bytes Image(int left, int top, int width, int height, const std::vector<int>& indices, uint8_t flags = 0);
// A graphic control extension.
Bytes Control(uint8_t flags, int delay, uint8_t transparentIndex);

// A frame's pixel indices, top row first, Width bytes a row; and its mask bits (1 =
// transparent), the same way.
std::vector<uint8_t> Indices(const GIFImage::TGIFFrame& frame);
std::vector<uint8_t> MaskBits(const GIFImage::TGIFFrame& frame);

bool Load(GIFImage::TGIFImage& image, const Bytes& bytes);

}  // namespace gif_test
