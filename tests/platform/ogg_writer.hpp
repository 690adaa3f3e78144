#pragma once
// Writes small Ogg Vorbis files for the sound tests.

#include <filesystem>
#include <vector>

namespace testing_ogg {

/// Encodes mono samples (-1..1) at `rate` into an Ogg Vorbis file.
void write_ogg(const std::filesystem::path& file, const std::vector<float>& samples, long rate);

/// A sine of `frequency` Hz, `seconds` long, at amplitude `amplitude`.
std::vector<float> sine(double frequency, double seconds, long rate, double amplitude = 0.5);

}  // namespace testing_ogg
