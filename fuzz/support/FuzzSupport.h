#pragma once
// What the fuzz targets share.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

class TMemoryStream;

namespace fuzz {

// The budget every picture target loads under: several times what the largest seed needs, so
// inputs that ask for huge pictures meet the budget's refusal instead of filling memory, and
// the pictures it grants stay quick to decode.
constexpr uint64_t PictureBudget = uint64_t{64} << 20;

// The headless backend and the application object, made on the first call. Message boxes
// are answered OK as they open and nothing about them is kept, so a target that shows one per
// input neither waits nor grows; the message loop may wait as long as the run lasts.
void StartHeadlessApplication();

// A folder of the run's own under the system's temporary folder (TMPDIR when set), made on
// the first call and removed when the process exits normally.
const std::filesystem::path& ScratchFolder();

// Prints an error a target caught when CORVESSA_FUZZ_VERBOSE is set, to see how far inputs
// get when a target is run on them one by one; silent otherwise, as fuzzing wants.
void ReportCaught(const std::exception& error);

// The input as a memory stream positioned at its start.
void FillStream(TMemoryStream& stream, const uint8_t* data, size_t size);

}  // namespace fuzz
